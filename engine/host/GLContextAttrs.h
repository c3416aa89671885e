// The GL context attributes an application asks for before its view exists.
// A window backend reads them when it creates its context; headless views
// ignore them.
#pragma once

namespace pe {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int multisamplingCount = 0;  // 0: multisampling off
};

void setGLContextAttrs(const GLContextAttrs& attrs);
const GLContextAttrs& getGLContextAttrs();

}  // namespace pe
