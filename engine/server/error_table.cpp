// The engine's error table and the texts of its validation details.
#include "engine/server/error_table.h"

#include <string_view>

#include "comdata/validation_details.h"
#include "platform/com/com_error.h"
#include "platform/com/com_values.h"
#include "idl/translation_io.idl.h"
#include "platform/com/com_ptr.h"
#include "platform/kernel/code_pages.h"

namespace {

// Turns an error code and its arguments into a message in the ANSI code page. ErrorText looks the
// code up in kErrorTable, and the row's filler says what goes into the message: the first argument
// as text or as an HRESULT, or texts read from a validation details object carried in that
// argument. The helpers for those details give an empty text when the argument holds no such
// object. A code without a row gets a general line that quotes the code, all four arguments and
// the summary. The tables are constant, so nothing is kept between calls.
std::string Ansi(std::u16string_view text) { return zr::FromUtf16(text, CP_ACP); }

// Field description + inflection part + misc part, with no separator between them.
std::string DetailsText(const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  if (!details) return {};
  // These three reads call into the details object, and a failing one raises, so no half-built
  // message is returned.
  const LONG field = ValidationFieldCode(*details);
  const std::u16string inflection = ValidationInflection(*details);
  const std::u16string misc = ValidationMiscData(*details);
  std::string text = UDFieldDescription(field);
  // An inflection of 256 code units or more is left out whole, not cut short. Field 2 with the
  // inflection "went" and the misc text "x" gives "Verb subtype. Inflection = 'went'. x".
  if (!inflection.empty() && inflection.size() < 256) text += "Inflection = '" + Ansi(inflection) + "'. ";
  return text + Ansi(misc);
}

// What fills a message's "%s".
enum class Filler { None, Arg1, Arg1HResult, Details, Field, FieldThenMisc, Misc };

// The message and the filler of a row belong together: FieldThenMisc messages have two "%s", the
// description first and the misc data second, and the others have at most one. Some Details rows
// have no place for the text at all.
struct ErrorRow {
  LONG code;
  const char* message;
  Filler filler;
};

// The search takes the first row with a matching code, so a second row with the same code would
// never be used. The order of the rows is otherwise free. Codes in the gaps, such as 8, 14, 24 and
// 25, get the general text of ErrorText; 9999 is an ordinary row and not a fallback for them.
constexpr ErrorRow kErrorTable[] = {
    {1, "Cannot find the dictionary '%s'", Filler::Arg1},
    {2, "Cannot open the dictionary '%s'", Filler::Arg1},
    {3, "Cannot open the dictionary '%s' for write", Filler::Arg1},
    {4, "The dictionary '%s' is too old a format (not supported).", Filler::Arg1},
    {5, "The dictionary '%s' is too new a format (not supported).", Filler::Arg1},
    {6, "The dictionary '%s' is in an unrecognized format (wrong type?).", Filler::Arg1},
    {7, "Translation canceled (by user).", Filler::None},
    {9, "Unable to get a read lock on dictionary '%s'. Perhaps it is being updated?", Filler::Arg1},
    {10, "Unable to get a write lock on dictionary '%s'. Perhaps it is being updated?", Filler::Arg1},
    {11, "No System Dictionary specified.", Filler::None},
    {12, "More than one System Dictionary specified.", Filler::None},
    {13, "Unknown error message (HRESULT = %s).", Filler::Arg1HResult},
    {15, "Out of memory (or some similar non-specific error).", Filler::None},
    {16, "The defined Learning directory doesn't exist, or isn't accessible. Learning will be disabled.", Filler::None},
    {17, "The defined Learning directory doesn't exist, or isn't accessible.", Filler::None},
    {18, "More than one Technical Dictionary for a particular field specified (duplicate ID).", Filler::None},
    {19, "HTML feature not supported with alternate translation.", Filler::None},
    {20, "SGML feature not supported with alternate translation.", Filler::None},
    {21, "Cannot find a required system dictionary.", Filler::None},
    {22, "Cannot find a required DLL.", Filler::None},
    {23, "Internal Translation Engine error - [%s].", Filler::Arg1},
    {26, "The Learning Directory '%s' must be a full path name.", Filler::Arg1},
    {27, "Cannot find the markup scheme file '%s'", Filler::Arg1},
    {28, "Ignoring unrecognized input in markup scheme file: '%s'", Filler::Arg1},
    {29, "Could not read all of markup scheme file '%s'", Filler::Arg1},
    {30, "Ignoring unrecognized attribute in markup scheme file: '%s'", Filler::Arg1},
    {31, "Ignoring EMPTY attribute because '%s' is also marked as atomic (TREATASEMPTY).", Filler::Arg1},
    {32, "Preference has been modified to use a newer dictionary.", Filler::None},
    {33, "Missing required code page: '%s'", Filler::Arg1},
    {34, "More than one User Dictionary specified.", Filler::None},
    {101, "This adjective type requires a preposition", Filler::Details},
    {102, "Particle or preposition does not match that of base form", Filler::Details},
    {103, "Particle and/or preposition required for this type of verb.", Filler::Details},
    {104, "More semantic atoms than translation engine can use.", Filler::Details},
    {105, "Invalid characters in field. %s", Filler::Details},
    {106, "Word too long in source inflection.", Filler::Details},
    {107, "Too many words in source inflection.", Filler::Details},
    {108, "At least one source inflection field must be non-empty.", Filler::Details},
    {109, "Translation field cannot be empty.", Filler::Details},
    {110, "String too long. %s", Filler::Details},
    {111, "Bad ending for translation and POS.", Filler::Details},
    {112, "Value for field out of range. %s", Filler::Details},
    {113, "This part of speech requires a postposition.", Filler::Details},
    {114, "Postposition invalid.", Filler::Details},
    {115, "Postposition unexpected for this POS.", Filler::Details},
    {116, "Verb subtype invalid for non-verb.", Filler::Details},
    {117, "Preposition subtype invalid for non-preposition.", Filler::Details},
    {118, "Adjective subtype invalid for non-adjective.", Filler::Details},
    {119, "Inflection not valid for this part of speech. %s", Filler::Details},
    {120, "Semantics not expected in this slot for this part of speech. %s", Filler::Details},
    {121, "One or more semantic strings in this slot is invalid. %s", Filler::Details},
    {122, "There should not be an inflected translation for this part of speech. %s", Filler::Details},
    {123, "The inflected translation is invalid.", Filler::Details},
    {124, "Invalid verb subtype.", Filler::Details},
    {125, "Gender must be specified for this POS.", Filler::None},
    {126, "Single byte characters cannot be used in %s", Filler::Details},
    {127, "Double byte characters cannot be used in %s", Filler::Details},
    {128, "Missing required field. %s", Filler::Details},
    {129, "The end of %s must be '%s'", Filler::FieldThenMisc},
    {130, "Source field cannot be empty.", Filler::None},
    {131, "Inflection Pattern is not selected.", Filler::None},
    {151, "This part of speech requires a postposition that was not specified. A valid postposition has been set.",
     Filler::Details},
    {152, "Entry already exists within the dictionary.", Filler::None},
    {153, "Unknown error while attempting to save entry.", Filler::None},
    {154, "This part of speech is not allowed in user dictionaries.", Filler::None},
    {162, "The entry cannot be saved when the %s is empty.", Filler::Field},
    {163, "The entry cannot be saved when the %s contains 1-byte KATAKANA.", Filler::Field},
    {164, "The entry cannot be saved when the %s contains 1-byte character.", Filler::Field},
    {165, "The entry cannot be saved because the end of the %s is not '%s'.", Filler::FieldThenMisc},
    {166, "The entry cannot be saved because the %s is not valid.", Filler::Field},
    {167, "The entry cannot be saved when no Features have been selected.", Filler::None},
    {168, "The entry cannot be saved when the end of Source is not valid. (Source must be SYUUSI-KEI form.)",
     Filler::None},
    {169, "The entry cannot be saved because the %s is too long. (Limit number of Japanese characters is 20.)",
     Filler::Field},
    {170, "The entry cannot be saved because the %s is too long. (Limit number of characters is 47.)", Filler::Field},
    {171, "The entry cannot be saved because the %s is too long. (Limit number of characters is 50.)", Filler::Field},
    {172, "The entry cannot be saved because '%s' already exists within the User Dictionary.", Filler::Misc},
    {173,
     "The entry cannot be saved because the entries' number exceeds the limit (30,000) or available memory became "
     "low.",
     Filler::None},
    {9999, "Unknown translation engine error.", Filler::None},
};

// Indexed directly by field code; the empty first entry keeps code 1 at index 1. Entries 1 to 6
// end in a period and a blank, while those from 7 on are bare nouns that fit inside a sentence:
// code 162 for field 13 reads "The entry cannot be saved when the Source is empty."
constexpr const char* kFieldDescriptions[] = {
    "",
    "Gross POS. ",
    "Verb subtype. ",
    "Preposition subtype. ",
    "Adjective subtype. ",
    "Always-use. ",
    "Learning counts. ",
    "Flags",
    "Inflections",
    "Semantics",
    "Translation",
    "Inflected Translation",
    "Postposition",
    "Source",
};
// Indexed by field code minus 21, so the order of the entries is fixed by the codes 21 to 29.
constexpr const char* kWordFieldDescriptions[] = {
    "Japanese", "English", "Plural", "VerbAdverb", "Past", "PastParticiple", "Comparative", "Superlative", "EAdvLex",
};

}  // namespace

// Knows two separate ranges of codes. Anything else, such as 0, 14 to 20 or a negative code, gives
// an empty text. The bounds are written out by hand and must change together with the two arrays,
// or the index runs past an end or misses an entry.
std::string UDFieldDescription(LONG fieldCode) {
  if (fieldCode >= 1 && fieldCode <= 13) return kFieldDescriptions[fieldCode];
  // Code 25 becomes index 4, "Past".
  if (fieldCode >= 21 && fieldCode <= 29) return kWordFieldDescriptions[fieldCode - 21];
  return {};
}

// Gives the bare field name without the inflection and misc parts that DetailsText adds, for
// messages that name the field in mid-sentence.
std::string DescribeErrorDetailsField(const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  return details ? UDFieldDescription(ValidationFieldCode(*details)) : std::string();
}

std::string ErrorDetailsMiscDataText(const VARIANT* arg) {
  zr::ComPtr<IUDValidationErrorDetails> details = ValidationDetailsOf(arg);
  // The misc data is UTF-16 in the details object and is converted here, so that it can be joined
  // to the 8-bit messages.
  return details ? Ansi(ValidationMiscData(*details)) : std::string();
}

std::string ErrorText(LONG code, const VARIANT* arg1, const VARIANT* arg2, const VARIANT* arg3, const VARIANT* arg4,
                      const OLECHAR* summary) {
  for (const ErrorRow& row : kErrorTable) {
    if (row.code != code) continue;
    switch (row.filler) {
      // The arguments are ignored here, even when the caller passed some.
      case Filler::None: return row.message;
      case Filler::Arg1: return zr::FillMessage(row.message, ErrorArgText(arg1));
      case Filler::Arg1HResult: return zr::FillMessage(row.message, ErrorArgHResultText(arg1));
      // The details object is expected in the first argument; the other three are used only in the
      // text for unknown codes.
      case Filler::Details: return zr::FillMessage(row.message, DetailsText(arg1));
      case Filler::Field: return zr::FillMessage(row.message, DescribeErrorDetailsField(arg1));
      case Filler::FieldThenMisc:
        // Code 165 with field 10 and the misc data "ru" gives "The entry cannot be saved because
        // the end of the Translation is not 'ru'."
        return zr::FillMessage(row.message, DescribeErrorDetailsField(arg1), ErrorDetailsMiscDataText(arg1));
      case Filler::Misc: return zr::FillMessage(row.message, ErrorDetailsMiscDataText(arg1));
    }
  }
  // Reached only when no row has the code, since each filler above returns. The null test is
  // needed because a string view cannot be built from a null pointer; a missing summary leaves
  // empty brackets.
  std::string summaryText = summary ? Ansi(std::u16string_view(summary)) : std::string();
  // Code 14 with the argument texts a, b, c, d and the summary "s" gives "Unknown error message
  // (#14,a,b,c,d)- [s]". The commas stay even where an argument's text is empty, so the position
  // of each argument can still be told.
  return "Unknown error message (#" + std::to_string(code) + "," + ErrorArgText(arg1) + "," + ErrorArgText(arg2) + "," +
         ErrorArgText(arg3) + "," + ErrorArgText(arg4) + ")- [" + summaryText + "]";
}
