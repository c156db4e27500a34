// Runs inside the game's module before main(), on the page only. "?settings=ADDRESS" gives
// settings that override assets/settings.json key by key, as --settings does on the desktop
// (tests point the game's web requests at their own servers so): the page fetches the file
// before the game starts and leaves it where src/browser/WebPaths.h says. Settings that cannot be
// fetched leave an empty override, so the game starts on its own settings after the warning.
if (typeof window === 'object') {
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var address = new URLSearchParams(location.search).get('settings');
    if (!address) return;
    addRunDependency('plimble-settings');
    fetch(address).then(function (response) {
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
