// Writes the C++ pair of one checked IDL file: declarations (.h) and tables, thunks, proxies (.cpp).
#pragma once

#include <string>

#include "tools/idlc/model.h"

namespace zr::idlc {

struct GeneratedPair {
  std::string header;
  std::string source;
};

// includePrefix is put before "<file>.h" in the #include lines of the pair (for example "idl/",
// with the build folder on the include path). The header declares, for every interface of the
// file, the C++ interface, its IID, its type-information table, its zr::NotImplemented base and
// (through zr::TypeInfoOf) the link the generic dispatch needs; the source holds the tables, the
// call thunks, the proxies and the registration of the tables by IID. Coclasses and libraries give
// CLSID_ and LIBID_ constants, enumerations C++ enumerations.
GeneratedPair Generate(const Model& model, const std::string& includePrefix);

}  // namespace zr::idlc
