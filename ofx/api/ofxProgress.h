/*
 * Defines both versions of the progress table, whose calls run in the order start, updates, end.
 */
#ifndef VELUMBRA_OFX_PROGRESS_H
#define VELUMBRA_OFX_PROGRESS_H

/* The progress suite: a progress bar for long operations of an instance. */

#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxProgressSuite "OfxProgressSuite"

typedef struct OfxProgressSuiteV1 {
  OfxStatus (*progressStart)(void *effectInstance, const char *label);
  OfxStatus (*progressUpdate)(void *effectInstance, double progress);
  OfxStatus (*progressEnd)(void *effectInstance);
} OfxProgressSuiteV1;

/* Same size as version 1, but its start function takes one more argument, so the version requested
   must match the struct used to call it. */
typedef struct OfxProgressSuiteV2 {
  OfxStatus (*progressStart)(void *effectInstance, const char *message, const char *messageid);
  /* Progress runs from 0 to 1, and the returned status can tell the plug-in to stop. */
  OfxStatus (*progressUpdate)(void *effectInstance, double progress);
  OfxStatus (*progressEnd)(void *effectInstance);
} OfxProgressSuiteV2;

#ifdef __cplusplus
}
#endif

#endif
