#pragma once
// Properties a plug-in may set but a host of the 1.4 standard does not know: everything added
// after 1.4, the GPU render flags, the host overlay handle and the string choice values. A host
// that answers kOfxStatErrUnknown for one of them simply lacks the feature; for any other
// property the same answer is a failure.

#include <string_view>

namespace OFX::Private {

bool is_optional_property(std::string_view name);

}  // namespace OFX::Private
