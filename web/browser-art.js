// The art's pictures, rasterised by the browser from their SVG at the size the program asks
// for (src/sdl/BrowserArt.cpp): each is loaded as an image from art/, drawn on a canvas at that
// size, and its pixels (RGBA, rows from the top) wait here until the program takes them.
Module['plimbleArt'] = {
  pictures: new Map(),  // by sprite name: {isReady, isFailed, width, height, pixels}
  want: function (name, width, height) {
    if (this.pictures.has(name)) return;
    var picture = { isReady: false, isFailed: false, width: width, height: height, pixels: null };
    this.pictures.set(name, picture);
    var image = new Image();
    image.src = 'art/' + encodeURIComponent(name) + '.svg';
    image.decode().then(function () {
      var canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      var context = canvas.getContext('2d', { willReadFrequently: true });
      context.drawImage(image, 0, 0, width, height);
      picture.pixels = context.getImageData(0, 0, width, height).data;
      // The canvas's own pixels go now, not when the collector comes by: a scene's pictures
      // at a large screen's scale are hundreds of megabytes.
      canvas.width = 0;
      canvas.height = 0;
      picture.isReady = true;
    }).catch(function () { picture.isFailed = true; });
  },
  // 0 while loading, 1 ready, -1 failed or not asked for.
  state: function (name) {
    var picture = this.pictures.get(name);
    if (!picture || picture.isFailed) return -1;
    return picture.isReady ? 1 : 0;
  },
  // Copies a ready picture's pixels to `to` in the program's memory and forgets them.
  take: function (name, to) {
    var picture = this.pictures.get(name);
    HEAPU8.set(picture.pixels, to);
    picture.pixels = null;
    this.pictures.delete(name);
  },
  forget: function (name) { this.pictures.delete(name); },
};
