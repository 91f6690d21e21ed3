/*
 * Declares the accessors through which the host's suites are reached, each returning a pointer to
 * a constant table of C function pointers. Message and progress have two versions, each with its
 * own table type, so a caller must pick the accessor for the version it wants.
 */
#pragma once
// The suites the host hands out, one file each.

#include "ofxGPURender.h"
#include "ofxImageEffect.h"
#include "ofxInteract.h"
#include "ofxMemory.h"
#include "ofxMessage.h"
#include "ofxMultiThread.h"
#include "ofxParam.h"
#include "ofxProgress.h"
#include "ofxProperty.h"
#include "ofxTimeLine.h"

namespace velumbra::host {

const OfxPropertySuiteV1* property_suite();
const OfxImageEffectSuiteV1* image_effect_suite();
const OfxParameterSuiteV1* parameter_suite();
const OfxMemorySuiteV1* memory_suite();
const OfxMultiThreadSuiteV1* multi_thread_suite();
const OfxMessageSuiteV1* message_suite_v1();
const OfxMessageSuiteV2* message_suite_v2();
const OfxInteractSuiteV1* interact_suite();
const OfxProgressSuiteV1* progress_suite_v1();
const OfxProgressSuiteV2* progress_suite_v2();
const OfxTimeLineSuiteV1* time_line_suite();
const OfxOpenCLProgramSuiteV1* opencl_program_suite();

}  // namespace velumbra::host
