// Parses one IDL file into its syntax tree, reporting syntax errors and recovering after each.
#pragma once

#include <string>
#include <string_view>

#include "tools/idlc/ast.h"
#include "tools/idlc/diagnostics.h"

namespace zr::idlc {

// The grammar, a subset of MIDL:
//   file       := item*
//   item       := import | [attrs] interface | [attrs] coclass | [attrs] library | typedef | ";"
//   import     := "import" STRING ("," STRING)* ";"
//   interface  := "interface" NAME (";" | [":" NAME] "{" method* "}" [";"])
//   method     := [attrs] type NAME "(" ["void" | param ("," param)*] ")" ";"
//   param      := [attrs] type NAME
//   type       := ("unsigned" ("long"|"short"|"int") | "SAFEARRAY" "(" type ")" | NAME) "*"*
//   coclass    := "coclass" NAME "{" ([attrs] "interface" NAME ";")* "}" [";"]
//   library    := "library" NAME "{" ("importlib" "(" STRING ")" ";" | item)* "}" [";"]
//   typedef    := "typedef" [attrs] "enum" [NAME] "{" enumerator ("," enumerator)* [","] "}" NAME ";"
//   attrs      := "[" attr ("," attr)* "]"     attr := NAME ["(" arg ("," arg)* ")"]
FileAst Parse(const std::string& path, std::string_view text, Diagnostics& diagnostics);

}  // namespace zr::idlc
