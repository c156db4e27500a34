#pragma once
// Writing what a renderer shows to a PNG file.

#include <SDL.h>

#include <string>

namespace plimble {

// Writes the surface as a PNG; returns what went wrong, or nothing on success.
[[nodiscard]] std::string WritePng(SDL_Surface* surface, const std::string& path);
// Reads back the renderer's whole target (after drawing, before presenting) and writes it.
[[nodiscard]] std::string WriteRendererPng(SDL_Renderer* renderer, const std::string& path);

}  // namespace plimble
