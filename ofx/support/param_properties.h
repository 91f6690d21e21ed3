#pragma once
// How a parameter's own properties are written. A descriptor (at describe time) and the instance
// parameter (later) hold the same kind of property set, so both write ranges, labels and option
// lists through these.

#include <string>

#include "ofx/support/property_set.h"

namespace OFX::Private {

void setLabels(const PropertySet& props, const std::string& label, const std::string& shortLabel,
               const std::string& longLabel);

// A two-dimensional double property: x at index 0, y at index 1.
void setDoublePair(const PropertySet& props, const char* name, double x, double y);

void setRange(const PropertySet& props, int minimum, int maximum);
void setRange(const PropertySet& props, double minimum, double maximum);
void setDisplayRange(const PropertySet& props, int minimum, int maximum);
void setDisplayRange(const PropertySet& props, double minimum, double maximum);

// An index choice keeps its option texts in one list.
int choiceOptionCount(const PropertySet& props);
void appendChoiceOption(const PropertySet& props, const std::string& option);
void resetChoiceOptions(const PropertySet& props);

// A string choice keeps two lists of one length: the stored values and the shown texts. An empty
// label shows the value itself.
int strChoiceOptionCount(const PropertySet& props);
void appendStrChoiceOption(const PropertySet& props, const std::string& value, const std::string& label);
void resetStrChoiceOptions(const PropertySet& props);

}  // namespace OFX::Private
