// Syntax tree of one IDL file as written: names not yet resolved, attributes not yet checked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tools/idlc/diagnostics.h"

namespace zr::idlc {

struct AttributeArg {
  enum class Kind { Identifier, Number, String, Guid, NegativeNumber };
  Kind kind = Kind::Identifier;
  std::string text;
  Location where;
};

struct Attribute {
  std::string name;
  std::vector<AttributeArg> args;
  bool hasParens = false;
  Location where;
};

struct TypeRef {
  std::string name;                  // "long", "unsigned long", "BSTR", "SAFEARRAY", an interface or enum name …
  std::unique_ptr<TypeRef> element;  // SAFEARRAY's element type
  int pointers = 0;
  Location where;
};

struct ParamDecl {
  std::vector<Attribute> attributes;
  TypeRef type;
  std::string name;
  Location where;
};

struct MethodDecl {
  std::vector<Attribute> attributes;
  TypeRef result;
  std::string name;
  std::vector<ParamDecl> params;
  Location where;
};

struct InterfaceDecl {
  std::vector<Attribute> attributes;
  std::string name;
  std::string base;  // empty when none was written
  Location baseWhere;
  bool forward = false;  // "interface IFoo;" only names it
  std::vector<MethodDecl> methods;
  Location where;
};

struct CoclassMember {
  std::vector<Attribute> attributes;
  std::string name;
  Location where;
};

struct CoclassDecl {
  std::vector<Attribute> attributes;
  std::string name;
  std::vector<CoclassMember> interfaces;
  Location where;
};

struct Enumerator {
  std::string name;
  std::string value;  // as written: a number, "-" number, or another enumerator's name; empty: next
  Location where;
};

struct EnumDecl {
  std::vector<Attribute> attributes;
  std::string name;
  std::vector<Enumerator> enumerators;
  Location where;
};

struct LibraryDecl {
  std::vector<Attribute> attributes;
  std::string name;
  Location where;
};

struct ImportDecl {
  std::string path;
  Location where;
};

// Declarations in file order (those written inside a library block included).
struct FileAst {
  std::string path;
  std::vector<ImportDecl> imports;
  std::vector<EnumDecl> enums;
  std::vector<InterfaceDecl> interfaces;
  std::vector<CoclassDecl> coclasses;
  std::vector<LibraryDecl> libraries;
};

}  // namespace zr::idlc
