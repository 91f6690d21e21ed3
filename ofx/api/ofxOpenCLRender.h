#ifndef VELUMBRA_OFX_OPENCL_RENDER_H
#define VELUMBRA_OFX_OPENCL_RENDER_H

/* The OpenCL render extension is part of the GPU render header; this name is kept for code that asks
   for it by the extension's own name. */

#include "ofxGPURender.h"

#endif
