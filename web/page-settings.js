// Runs inside the game's module before main(), on the page only. "?settings=ADDRESS" gives
// settings that override assets/settings.json key by key, as --settings does on the desktop
// (tests point the game's web requests at their own servers so): the page fetches the file
// before the game starts and leaves it where src/browser/WebPaths.h says. Settings that cannot be
// fetched leave an empty override, so the game starts on its own settings after the warning.
// Only the page's own origin may give settings: a link from anyone else must not choose the
// game's ad pictures and outward links, so another origin's address is refused the same way.
if (typeof window === 'object') {
  // The address resolved against the page's, or null when it is malformed or of another origin.
  var ownSiteAddress = function (address) {
    try {
      var url = new URL(address, location.href);
      return url.origin !== 'null' && url.origin === location.origin ? url : null;
    } catch (error) {
      return null;
    }
  };
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var address = new URLSearchParams(location.search).get('settings');
    if (!address) return;
    var url = ownSiteAddress(address);
    if (!url) {
      err('plimble: the settings at ' + address + ' are refused: only this page\'s own site may give settings');
      FS.writeFile('/page-settings.json', '{}');
      return;
    }
    addRunDependency('plimble-settings');
    fetch(url.href).then(function (response) {
      if (!response.ok) throw new Error('the server answered ' + response.status);
      return response.text();
    }).then(function (text) {
      FS.writeFile('/page-settings.json', text);
    }).catch(function (error) {
      err('plimble: the settings at ' + address + ' could not be fetched: ' + error.message);
      FS.writeFile('/page-settings.json', '{}');
    }).finally(function () {
      removeRunDependency('plimble-settings');
    });
  });
}
