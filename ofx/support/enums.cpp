/*
 * Converts between the C++ enumerations and the OpenFX string constants, using one table per
 * enumeration for both directions. The to_string() overloads search a table by value, and the
 * functions that end in _from_string search it by text. A miss throws kOfxStatErrValue, except
 * that unknown bit depths and pixel components become the custom value. The tables never change
 * after they are built, so the lookups share no mutable state.
 */
#include "ofx/support/enums.h"

#include <utility>

#include "ofx/api/ofxImageEffect.h"
#include "ofx/api/ofxMessage.h"
#include "ofx/api/ofxParam.h"
#include "ofx/support/status.h"

namespace OFX {
namespace {

// An initializer_list is only a view, so passing a table by value copies no rows. The rows live as
// long as the table variable, here until the program ends.
template <typename E>
using Table = std::initializer_list<std::pair<E, const char*>>;

// Searches from the top and returns the constant itself, which the caller must not free. A value
// without a row throws, as to_string(eContextNone) does.
template <typename E>
const char* name_of(Table<E> table, E value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  throw Exception::Suite(kOfxStatErrValue);
}

// Returns a pointer into the table, or null for unknown text, and leaves the choice between an
// error and a fallback to the caller. The pointer stays valid after the return because it refers
// to the table's own rows and not to the parameter.
template <typename E>
const E* value_of(Table<E> table, const std::string& s) {
  // The loop variable must be a reference: the address of a copy would dangle once the function
  // returns. The comparison is by content and case-sensitive.
  for (const auto& entry : table)
    if (s == entry.second) return &entry.first;
  return nullptr;
}

template <typename E>
E value_or_throw(Table<E> table, const std::string& s) {
  if (const E* v = value_of(table, s)) return *v;
  throw Exception::Suite(kOfxStatErrValue);
}

// eContextNone has no row, so it can neither be sent to the host nor result from a host string.
const Table<ContextEnum> contexts = {
    {eContextGenerator, kOfxImageEffectContextGenerator},
    {eContextFilter, kOfxImageEffectContextFilter},
    {eContextTransition, kOfxImageEffectContextTransition},
    {eContextPaint, kOfxImageEffectContextPaint},
    {eContextGeneral, kOfxImageEffectContextGeneral},
    {eContextRetimer, kOfxImageEffectContextRetimer},
};

// eBitDepthCustom is left out because no single string stands for it. Reading an unknown depth
// yields it, but to_string(eBitDepthCustom) throws.
const Table<BitDepthEnum> depths = {
    {eBitDepthNone, kOfxBitDepthNone},     {eBitDepthUByte, kOfxBitDepthByte},
    {eBitDepthUShort, kOfxBitDepthShort},  {eBitDepthHalf, kOfxBitDepthHalf},
    {eBitDepthFloat, kOfxBitDepthFloat},
};

// As with the depths, the custom value has no row and exists only as a result of reading.
const Table<PixelComponentEnum> components = {
    {ePixelComponentNone, kOfxImageComponentNone},
    {ePixelComponentRGBA, kOfxImageComponentRGBA},
    {ePixelComponentRGB, kOfxImageComponentRGB},
    {ePixelComponentAlpha, kOfxImageComponentAlpha},
};

// Rows are found by content, so their order is free. A new enumerator needs a row here, or both
// conversions fail for it at run time without any complaint from the compiler.
const Table<FieldEnum> fields = {
    {eFieldNone, kOfxImageFieldNone},     {eFieldBoth, kOfxImageFieldBoth},
    {eFieldLower, kOfxImageFieldLower},   {eFieldUpper, kOfxImageFieldUpper},
    {eFieldSingle, kOfxImageFieldSingle}, {eFieldDoubled, kOfxImageFieldDoubled},
};

// Used in one direction only: reasons come from the host, and there is no to_string() for them.
const Table<InstanceChangeReason> reasons = {
    {eChangeUserEdit, kOfxChangeUserEdited},
    {eChangePluginEdit, kOfxChangePluginEdited},
    {eChangeTime, kOfxChangeTime},
};

const Table<RenderSafetyEnum> safeties = {
    {eRenderUnsafe, kOfxImageEffectRenderUnsafe},
    {eRenderInstanceSafe, kOfxImageEffectRenderInstanceSafe},
    {eRenderFullySafe, kOfxImageEffectRenderFullySafe},
};

// Every message type has a row, which matters because ImageEffect::sendMessage() converts the type
// while reporting an error.
const Table<MessageTypeEnum> messages = {
    {eMessageFatal, kOfxMessageFatal},     {eMessageError, kOfxMessageError},
    {eMessageWarning, kOfxMessageWarning}, {eMessageMessage, kOfxMessageMessage},
    {eMessageLog, kOfxMessageLog},         {eMessageQuestion, kOfxMessageQuestion},
};

const Table<DoubleTypeEnum> double_types = {
    {eDoubleTypePlain, kOfxParamDoubleTypePlain},
    {eDoubleTypeAngle, kOfxParamDoubleTypeAngle},
    {eDoubleTypeScale, kOfxParamDoubleTypeScale},
    {eDoubleTypeTime, kOfxParamDoubleTypeTime},
    {eDoubleTypeAbsoluteTime, kOfxParamDoubleTypeAbsoluteTime},
    {eDoubleTypeX, kOfxParamDoubleTypeX},
    {eDoubleTypeXAbsolute, kOfxParamDoubleTypeXAbsolute},
    {eDoubleTypeY, kOfxParamDoubleTypeY},
    {eDoubleTypeYAbsolute, kOfxParamDoubleTypeYAbsolute},
    {eDoubleTypeXY, kOfxParamDoubleTypeXY},
    {eDoubleTypeXYAbsolute, kOfxParamDoubleTypeXYAbsolute},
};

const Table<DefaultCoordinateSystemEnum> coordinate_systems = {
    {eCoordinatesCanonical, kOfxParamCoordinatesCanonical},
    {eCoordinatesNormalised, kOfxParamCoordinatesNormalised},
};

const Table<StringTypeEnum> string_types = {
    {eStringTypeSingleLine, kOfxParamStringIsSingleLine},
    {eStringTypeMultiLine, kOfxParamStringIsMultiLine},
    {eStringTypeFilePath, kOfxParamStringIsFilePath},
    {eStringTypeDirectoryPath, kOfxParamStringIsDirectoryPath},
    {eStringTypeLabel, kOfxParamStringIsLabel},
    {eStringTypeRichTextFormat, kOfxParamStringIsRichTextFormat},
};

// eDummyParam and eParametricParam have no row, so converting either one throws.
// ParamSetDescriptor::define() passes its type through this table, so a new kind of parameter must
// be added here before it can be defined.
const Table<ParamTypeEnum> param_types = {
    {eStringParam, kOfxParamTypeString},
    {eIntParam, kOfxParamTypeInteger},
    {eInt2DParam, kOfxParamTypeInteger2D},
    {eInt3DParam, kOfxParamTypeInteger3D},
    {eDoubleParam, kOfxParamTypeDouble},
    {eDouble2DParam, kOfxParamTypeDouble2D},
    {eDouble3DParam, kOfxParamTypeDouble3D},
    {eRGBParam, kOfxParamTypeRGB},
    {eRGBAParam, kOfxParamTypeRGBA},
    {eBooleanParam, kOfxParamTypeBoolean},
    {eChoiceParam, kOfxParamTypeChoice},
    {eStrChoiceParam, kOfxParamTypeStrChoice},
    {eCustomParam, kOfxParamTypeCustom},
    {eGroupParam, kOfxParamTypeGroup},
    {ePageParam, kOfxParamTypePage},
    {ePushButtonParam, kOfxParamTypePushButton},
};

}  // namespace

// Overload resolution picks the table from the argument's enumeration type. A plain int does not
// convert to an enumeration, so it must be cast first.
const char* to_string(ContextEnum v) { return name_of(contexts, v); }
const char* to_string(BitDepthEnum v) { return name_of(depths, v); }
const char* to_string(PixelComponentEnum v) { return name_of(components, v); }
const char* to_string(FieldEnum v) { return name_of(fields, v); }
const char* to_string(RenderSafetyEnum v) { return name_of(safeties, v); }
const char* to_string(MessageTypeEnum v) { return name_of(messages, v); }
const char* to_string(DoubleTypeEnum v) { return name_of(double_types, v); }
const char* to_string(DefaultCoordinateSystemEnum v) { return name_of(coordinate_systems, v); }
const char* to_string(StringTypeEnum v) { return name_of(string_types, v); }
const char* to_string(ParamTypeEnum v) { return name_of(param_types, v); }

// Used for the instance's context and for the host's list of supported contexts. One unknown name
// in that list therefore makes the load action fail.
ContextEnum context_from_string(const std::string& s) { return value_or_throw(contexts, s); }
FieldEnum field_from_string(const std::string& s) { return value_or_throw(fields, s); }
InstanceChangeReason change_reason_from_string(const std::string& s) {
  return value_or_throw(reasons, s);
}
ParamTypeEnum param_type_from_string(const std::string& s) { return value_or_throw(param_types, s); }

// Hosts may define depths and components of their own; those are "custom", not errors.
BitDepthEnum bit_depth_from_string(const std::string& s) {
  // Uses value_of() directly because its null result, unlike the exception of value_or_throw(),
  // can be mapped to the custom value.
  const BitDepthEnum* v = value_of(depths, s);
  return v ? *v : eBitDepthCustom;
}
PixelComponentEnum components_from_string(const std::string& s) {
  // The original text is lost here: two different host-defined components both come back as
  // ePixelComponentCustom.
  const PixelComponentEnum* v = value_of(components, s);
  return v ? *v : ePixelComponentCustom;
}

}  // namespace OFX
