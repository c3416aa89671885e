// The canvas's drawing buffer keeps its pixels from one frame to the next
// (WebGL's preserveDrawingBuffer): a frame is then drawn only where it
// differs from the last one, over the pixels kept there (SdlWindowView asks
// the context whether it got it).
(function () {
  var getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (this === Module['canvas'] && /^(experimental-)?webgl2?$/.test(type))
      attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
    return getContext.call(this, type, attributes);
  };
})();
