#pragma once
// Building document values in tests of the window-free saves.

#include "framework/DocumentValue.h"
#include "platform/iTDB.h"

#include <QString>

namespace document_values {

// A text box of the header as a form gathers it, captioned by its field.
inline framework::HeaderValue text(const char* field, const QString& value, bool required = false) {
    return {QString::fromLatin1(field), QString::fromLatin1(field) + ":", iTDB::TextValue, required, value};
}

}  // namespace document_values
