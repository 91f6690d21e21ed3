/*
 * Defines the message kinds and two versions of the suite table that carries them from the plug-in
 * to the host.
 */
#ifndef VELUMBRA_OFX_MESSAGE_H
#define VELUMBRA_OFX_MESSAGE_H

/* The message suite: messages for the user, and (version 2) persistent messages on an instance. */

#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

#define kOfxMessageSuite "OfxMessageSuite"

#define kOfxMessageFatal "OfxMessageFatal"
#define kOfxMessageError "OfxMessageError"
#define kOfxMessageWarning "OfxMessageWarning"
#define kOfxMessageMessage "OfxMessageMessage"
#define kOfxMessageLog "OfxMessageLog"
#define kOfxMessageQuestion "OfxMessageQuestion"

typedef struct OfxMessageSuiteV1 {
  /* The variadic arguments must match the format as with printf, since nothing in this declaration
     makes the compiler check them; a literal percent sign is written %%. */
  OfxStatus (*message)(void *handle, const char *messageType, const char *messageId, const char *format, ...);
} OfxMessageSuiteV1;

/* Slot 0 matches version 1, but the two later slots exist only here, so code holding a version 1
   table must not be cast to this type. */
typedef struct OfxMessageSuiteV2 {
  OfxStatus (*message)(void *handle, const char *messageType, const char *messageId, const char *format, ...);
  OfxStatus (*setPersistentMessage)(void *handle, const char *messageType, const char *messageId,
                                    const char *format, ...);
  OfxStatus (*clearPersistentMessage)(void *handle);
} OfxMessageSuiteV2;

#ifdef __cplusplus
}
#endif

#endif
