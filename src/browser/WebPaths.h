#pragma once
// Where the web build's files are in the browser's file system: the packed download
// (assets, baked art, the UI font) and the data folder kept in the browser's storage.

namespace plimble {

inline constexpr const char* kWebAssetsFolder = "/assets";
inline constexpr const char* kWebBakedArtFolder = "/baked/art";
inline constexpr const char* kWebFontFile = "/fonts/ui.otf";
// Where web/page-settings.js leaves the settings the page's address names; keep the two in step.
inline constexpr const char* kWebPageSettingsFile = "/page-settings.json";
// Mounted on the browser's IndexedDB by web/data-folder.js; keep the two in step.
inline constexpr const char* kWebDataFolder = "/data";

}  // namespace plimble
