/*
 * Names the actions and properties of an interact and lays out the function table through which a
 * plug-in acts on it. The action and property names are plain strings that host and plug-in match
 * by content, while the suite is a struct of function pointers matched by position. A plug-in
 * receives an action for an interact, reads its arguments through property sets, and calls back
 * into the suite with the interact's handle.
 */
#ifndef VELUMBRA_OFX_INTERACT_H
#define VELUMBRA_OFX_INTERACT_H

/* The interact API: overlays and custom parameter widgets drawn by the plug-in in the host's viewer. */

#include "ofxCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The struct is declared but given no body here, so code using this header can only pass the
   pointer on. */
typedef struct OfxInteract *OfxInteractHandle;

#define kOfxInteractSuite "OfxInteractSuite"

/* Interact actions; describe, create and destroy reuse the generic action names. */
#define kOfxActionDescribeInteract kOfxActionDescribe
/* Expands to the same string as the generic action, so the string alone cannot tell an interact's
   creation from an effect's; the entry point that receives it has to. */
#define kOfxActionCreateInstanceInteract kOfxActionCreateInstance
#define kOfxActionDestroyInstanceInteract kOfxActionDestroyInstance
#define kOfxInteractActionDraw "OfxInteractActionDraw"
#define kOfxInteractActionPenMotion "OfxInteractActionPenMotion"
#define kOfxInteractActionPenDown "OfxInteractActionPenDown"
#define kOfxInteractActionPenUp "OfxInteractActionPenUp"
#define kOfxInteractActionKeyDown "OfxInteractActionKeyDown"
#define kOfxInteractActionKeyUp "OfxInteractActionKeyUp"
#define kOfxInteractActionKeyRepeat "OfxInteractActionKeyRepeat"
#define kOfxInteractActionGainFocus "OfxInteractActionGainFocus"
#define kOfxInteractActionLoseFocus "OfxInteractActionLoseFocus"

/* Interact properties. */
#define kOfxInteractPropSlaveToParam "OfxInteractPropSlaveToParam"
#define kOfxInteractPropPixelScale "OfxInteractPropPixelScale"
#define kOfxInteractPropBackgroundColour "OfxInteractPropBackgroundColour"
#define kOfxInteractPropSuggestedColour "OfxInteractPropSuggestedColour"
#define kOfxInteractPropPenPosition "OfxInteractPropPenPosition"
#define kOfxInteractPropPenViewportPosition "OfxInteractPropPenViewportPosition"
#define kOfxInteractPropPenPressure "OfxInteractPropPenPressure"
#define kOfxInteractPropBitDepth "OfxInteractPropBitDepth"
#define kOfxInteractPropHasAlpha "OfxInteractPropHasAlpha"
/* The leading k belongs to the string in both key properties, unlike the names above, and dropping
   it would make lookups miss. */
#define kOfxPropKeySym "kOfxPropKeySym"
#define kOfxPropKeyString "kOfxPropKeyString"

/* Entry order is the binary contract: a compiled plug-in calls by slot, so moving an entry
   redirects its calls. */
typedef struct OfxInteractSuiteV1 {
  OfxStatus (*interactSwapBuffers)(OfxInteractHandle interactInstance);
  OfxStatus (*interactRedraw)(OfxInteractHandle interactInstance);
  /* The set comes back through the pointer argument; the return value is only the status. */
  OfxStatus (*interactGetPropertySet)(OfxInteractHandle interactInstance, OfxPropertySetHandle *property);
} OfxInteractSuiteV1;

#ifdef __cplusplus
}
#endif

#endif
