// A picture decoder for the game's page (loader.js starts two): the browser decodes the PNG or
// JPEG off the page's own thread, and the pixels go back as B, G, R, A bytes, the game's
// software renderer's layout, with straight (not premultiplied) alpha.
"use strict";

self.onmessage = function (e) {
  var job = e.data;
  createImageBitmap(new Blob([job.bytes]), {premultiplyAlpha: "none", colorSpaceConversion: "none"}).then(function (bitmap) {
    var w = bitmap.width, h = bitmap.height;
    var canvas = new OffscreenCanvas(w, h);
    var ctx = canvas.getContext("2d", {willReadFrequently: true});
    ctx.drawImage(bitmap, 0, 0);
    bitmap.close();
    var data = ctx.getImageData(0, 0, w, h).data;
    // R, G, B, A bytes are the words A<<24 | B<<16 | G<<8 | R here (every browser is
    // little-endian): red and blue change places.
    var px = new Uint32Array(data.buffer, data.byteOffset, w * h), opaque = true;
    for (var i = 0; i < px.length; i++) {
      var v = px[i];
      if (v >>> 24 !== 255) opaque = false;
      px[i] = (v & 0xff00ff00) | ((v & 0xff) << 16) | ((v >>> 16) & 0xff);
    }
    self.postMessage({id: job.id, w: w, h: h, opaque: opaque, pixels: data.buffer}, [data.buffer]);
  }).catch(function (err) {
    self.postMessage({id: job.id, error: String(err)});
  });
};
