// The checked model of an IDL file: resolved types, base interfaces, dispatch ids and directions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/idlc/ast.h"
#include "tools/idlc/diagnostics.h"

namespace zr::idlc {

struct Interface;
struct Enum;

enum class BaseType {
  Long,
  Short,
  Int,
  ULong,
  UShort,
  Byte,
  Float,
  Double,
  Bstr,
  Variant,
  Bool,
  HResult,
  Unknown,
  Dispatch,
  Interface,
  Enum,
  SafeArray,
  Void
};

struct Type {
  BaseType base = BaseType::Void;
  const Interface* itf = nullptr;     // BaseType::Interface
  const Enum* enumeration = nullptr;  // BaseType::Enum
  BaseType element = BaseType::Void;  // BaseType::SafeArray: a value type, Unknown or Dispatch
  int indirection = 0;                // pointers beyond the value itself (interfaces are values as pointers)
};

struct Param {
  std::string name;
  Type type;
  bool in = false;
  bool out = false;
  bool retval = false;
  bool optional = false;
  bool hasDefault = false;
  std::string defaultText;  // the default value: a number's digits or a string's text
  bool defaultIsString = false;
  Location where;
};

enum class MethodKind { Method, PropGet, PropPut, PropPutRef };

struct Method {
  std::string name;
  MethodKind kind = MethodKind::Method;
  int32_t dispid = 0;
  bool hidden = false;
  std::string helpstring;
  std::vector<Param> params;
  Location where;
};

struct Interface {
  std::string name;
  std::string iid;  // upper-case 8-4-4-4-12 text
  std::string helpstring;
  bool dual = false;
  bool oleautomation = false;
  bool hidden = false;
  bool nonextensible = false;
  bool imported = false;  // declared in an imported file; generated there
  bool defined = false;   // has a body (not only a forward declaration)
  bool builtin = false;   // IUnknown or IDispatch
  const Interface* base = nullptr;
  std::vector<Method> methods;  // own methods, slot order
  Location where;

  bool DerivesFromDispatch() const;
};

struct Enum {
  std::string name;
  bool imported = false;
  std::vector<std::pair<std::string, int64_t>> values;
  Location where;
};

struct Coclass {
  std::string name;
  std::string clsid;
  std::string helpstring;
  bool hidden = false;
  std::vector<const Interface*> interfaces;
  const Interface* defaultInterface = nullptr;
  Location where;
};

struct Library {
  std::string name;
  std::string libid;
  std::string helpstring;
  Location where;
};

struct Model {
  std::string path;                                    // the compiled file as named on the command line
  std::vector<std::string> imports;                    // imported IDL files, as written
  std::vector<std::unique_ptr<Interface>> interfaces;  // builtins, imported, then own, in order
  std::vector<std::unique_ptr<Enum>> enums;
  std::vector<Coclass> coclasses;
  std::vector<Library> libraries;

  const Interface* FindInterface(const std::string& name) const;
  const Enum* FindEnum(const std::string& name) const;
};

// Parses the file and its imports and checks every declaration, reporting each mistake. An
// import is looked for beside the importing file, then in includeDirs; the system's own
// "oaidl.idl", "ocidl.idl", "objidl.idl", "unknwn.idl" and "wtypes.idl" are built in.
Model BuildModel(const std::string& path, const std::string& text, const std::vector<std::string>& includeDirs,
                 Diagnostics& diagnostics);

}  // namespace zr::idlc
