/* Built, not run: the headers compile as plain C, and the suites keep the standard's binary layout
   (one function pointer per entry, in the standard's order), which plug-ins built elsewhere rely on. */

#include <stddef.h>

#include "ofxCore.h"
#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxInteract.h"
#include "ofxMemory.h"
#include "ofxMessage.h"
#include "ofxMultiThread.h"
#include "ofxOpenCLRender.h"
#include "ofxParam.h"
#include "ofxProgress.h"
#include "ofxProperty.h"
#include "ofxTimeLine.h"

#define SLOTS(type, n) _Static_assert(sizeof(type) == (n) * sizeof(void*), #type " has the wrong number of entries")

SLOTS(OfxHost, 2);
SLOTS(OfxPropertySuiteV1, 18);
SLOTS(OfxImageEffectSuiteV1, 13);
SLOTS(OfxParameterSuiteV1, 18);
SLOTS(OfxMemorySuiteV1, 2);
SLOTS(OfxMultiThreadSuiteV1, 9);
SLOTS(OfxMessageSuiteV1, 1);
SLOTS(OfxMessageSuiteV2, 3);
SLOTS(OfxInteractSuiteV1, 3);
SLOTS(OfxProgressSuiteV1, 3);
SLOTS(OfxProgressSuiteV2, 3);
SLOTS(OfxTimeLineSuiteV1, 3);

_Static_assert(offsetof(OfxPlugin, setHost) == 32 && sizeof(OfxPlugin) == 48, "OfxPlugin layout");
_Static_assert(offsetof(OfxPropertySuiteV1, propGetPointer) == 8 * sizeof(void*), "property suite order");
_Static_assert(offsetof(OfxImageEffectSuiteV1, abort) == 8 * sizeof(void*), "image effect suite order");
_Static_assert(offsetof(OfxParameterSuiteV1, paramSetValue) == 8 * sizeof(void*), "parameter suite order");
_Static_assert(offsetof(OfxParameterSuiteV1, paramEditBegin) == 16 * sizeof(void*), "parameter suite order");
_Static_assert(offsetof(OfxMultiThreadSuiteV1, mutexCreate) == 4 * sizeof(void*), "multi-thread suite order");
_Static_assert(sizeof(OfxRectI) == 16 && sizeof(OfxRectD) == 32 && sizeof(OfxPointD) == 16, "geometry types");
