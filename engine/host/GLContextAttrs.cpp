/*
 * Keeps one process-wide set of attributes, at the struct's defaults until setGLContextAttrs()
 * replaces it whole.
 */
#include "engine/host/GLContextAttrs.h"

namespace pe {

namespace {
GLContextAttrs& current() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

void setGLContextAttrs(const GLContextAttrs& attrs) { current() = attrs; }
const GLContextAttrs& getGLContextAttrs() { return current(); }

}  // namespace pe
