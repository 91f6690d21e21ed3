#pragma once
// Exiv2 0.27's headers, without the warnings of its std::auto_ptr.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/error.hpp>
#include <exiv2/value.hpp>
#include <exiv2/xmp_exiv2.hpp>
#pragma GCC diagnostic pop
