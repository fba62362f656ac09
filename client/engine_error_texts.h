// The texts of the engine's error codes in the user-interface language, filled from the error's
// arguments, and the labels of user-dictionary fields.
#pragma once

#include <optional>
#include <string>

#include "platform/com/oleauto.h"

// The text of an engine error (code with up to four arguments, which may be null, and the
// engine's summary) in the current user-interface language, in UTF-8 (the arguments' and the
// summary's texts too); the severity does not change it. A failing call on a user-dictionary details argument throws
// its HRESULT.
std::string FormatEngineError(LONG severity, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                              const VARIANT* arg4, BSTR summary);
// The same in a given language (0 English, 1 Japanese, any other Spanish).
std::string FormatEngineErrorIn(int language, LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3,
                                const VARIANT* arg4, BSTR summary);

// A catalogued code's text with `format` (UTF-8) in place of the catalogue's wording, its "%s"
// filled from the first argument as the catalogue fills that code's; nothing for a code the
// catalogue lacks. For a program with wording of its own.
std::optional<std::string> FormatEngineErrorAs(int language, LONG code, const std::string& format, const VARIANT* arg1);

// The label of a user-dictionary field code (1-13, 21-29) in the language; "" for others.
std::string UDValidationFieldLabel(int language, LONG fieldCode);
// For an argument that answers IUDValidationErrorDetails: its field label, its inflection (when
// it has one shorter than 256 characters) and its misc data; "" for any other argument.
std::string DescribeUDValidationErrorDetails(int language, const VARIANT* arg);
