#pragma once
// The C++ enumerations that stand for the OpenFX string constants, and their conversions.
// Converting an unknown string raises Exception::Suite(kOfxStatErrValue): a host that reports a
// value outside the standard is a host error, not something to guess around.

#include <string>

namespace OFX {

enum ContextEnum {
  eContextNone,
  eContextGenerator,
  eContextFilter,
  eContextTransition,
  eContextPaint,
  eContextGeneral,
  eContextRetimer,
};

// The numbering is part of the interface: messages of the plug-in print these values.
enum BitDepthEnum {
  eBitDepthNone = 0,
  eBitDepthUByte,
  eBitDepthUShort,
  eBitDepthHalf,
  eBitDepthFloat,
  eBitDepthCustom,
};

enum PixelComponentEnum {
  ePixelComponentNone = 0,
  ePixelComponentRGBA,
  ePixelComponentRGB,
  ePixelComponentAlpha,
  ePixelComponentCustom,
};

enum FieldEnum {
  eFieldNone,
  eFieldBoth,
  eFieldLower,
  eFieldUpper,
  eFieldSingle,
  eFieldDoubled,
};

// User edit comes first: the plug-in tests "reason == eChangeUserEdit".
enum InstanceChangeReason {
  eChangeUserEdit,
  eChangePluginEdit,
  eChangeTime,
};

enum RenderSafetyEnum {
  eRenderUnsafe,
  eRenderInstanceSafe,
  eRenderFullySafe,
};

enum MessageTypeEnum {
  eMessageFatal,
  eMessageError,
  eMessageWarning,
  eMessageMessage,
  eMessageLog,
  eMessageQuestion,
};

enum DoubleTypeEnum {
  eDoubleTypePlain,
  eDoubleTypeAngle,
  eDoubleTypeScale,
  eDoubleTypeTime,
  eDoubleTypeAbsoluteTime,
  eDoubleTypeX,
  eDoubleTypeXAbsolute,
  eDoubleTypeY,
  eDoubleTypeYAbsolute,
  eDoubleTypeXY,
  eDoubleTypeXYAbsolute,
};

enum DefaultCoordinateSystemEnum {
  eCoordinatesCanonical,
  eCoordinatesNormalised,
};

enum StringTypeEnum {
  eStringTypeSingleLine,
  eStringTypeMultiLine,
  eStringTypeFilePath,
  eStringTypeDirectoryPath,
  eStringTypeLabel,
  eStringTypeRichTextFormat,
};

enum ParamTypeEnum {
  eDummyParam,
  eStringParam,
  eIntParam,
  eInt2DParam,
  eInt3DParam,
  eDoubleParam,
  eDouble2DParam,
  eDouble3DParam,
  eRGBParam,
  eRGBAParam,
  eBooleanParam,
  eChoiceParam,
  eStrChoiceParam,
  eCustomParam,
  eGroupParam,
  ePageParam,
  ePushButtonParam,
  eParametricParam,
};

const char* to_string(ContextEnum context);
const char* to_string(BitDepthEnum depth);
const char* to_string(PixelComponentEnum components);
const char* to_string(FieldEnum field);
const char* to_string(RenderSafetyEnum safety);
const char* to_string(MessageTypeEnum type);
const char* to_string(DoubleTypeEnum type);
const char* to_string(DefaultCoordinateSystemEnum system);
const char* to_string(StringTypeEnum type);
const char* to_string(ParamTypeEnum type);

ContextEnum context_from_string(const std::string& s);
BitDepthEnum bit_depth_from_string(const std::string& s);
PixelComponentEnum components_from_string(const std::string& s);
FieldEnum field_from_string(const std::string& s);
InstanceChangeReason change_reason_from_string(const std::string& s);
ParamTypeEnum param_type_from_string(const std::string& s);

}  // namespace OFX
