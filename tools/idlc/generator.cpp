// C++ generator of idlc: one header and one source per IDL file, driven by the checked model.
#include "tools/idlc/generator.h"

#include <filesystem>
#include <sstream>

namespace zr::idlc {

namespace {

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string Utf16Literal(const std::string& text) {
  std::string out = "u\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string CppName(const Method& m) {
  switch (m.kind) {
    case MethodKind::PropGet: return "get_" + m.name;
    case MethodKind::PropPut: return "put_" + m.name;
    case MethodKind::PropPutRef: return "putref_" + m.name;
    case MethodKind::Method: break;
  }
  return m.name;
}

const char* ScalarCpp(BaseType base) {
  switch (base) {
    case BaseType::Long: return "LONG";
    case BaseType::Short: return "SHORT";
    case BaseType::Int: return "INT";
    case BaseType::ULong: return "ULONG";
    case BaseType::UShort: return "USHORT";
    case BaseType::Byte: return "BYTE";
    case BaseType::Float: return "float";
    case BaseType::Double: return "double";
    case BaseType::Bstr: return "BSTR";
    case BaseType::Variant: return "VARIANT";
    case BaseType::Bool: return "VARIANT_BOOL";
    case BaseType::HResult: return "HRESULT";
    case BaseType::Unknown: return "IUnknown*";
    case BaseType::Dispatch: return "IDispatch*";
    case BaseType::SafeArray: return "SAFEARRAY*";
    default: return "void";
  }
}

const char* ScalarVt(BaseType base) {
  switch (base) {
    case BaseType::Long: return "VT_I4";
    case BaseType::Short: return "VT_I2";
    case BaseType::Int: return "VT_INT";
    case BaseType::ULong: return "VT_UI4";
    case BaseType::UShort: return "VT_UI2";
    case BaseType::Byte: return "VT_UI1";
    case BaseType::Float: return "VT_R4";
    case BaseType::Double: return "VT_R8";
    case BaseType::Bstr: return "VT_BSTR";
    case BaseType::Variant: return "VT_VARIANT";
    case BaseType::Bool: return "VT_BOOL";
    case BaseType::HResult: return "VT_ERROR";
    case BaseType::Unknown: return "VT_UNKNOWN";
    case BaseType::Dispatch: return "VT_DISPATCH";
    case BaseType::Enum: return "VT_I4";
    default: return "VT_EMPTY";
  }
}

// The VARIANT member that holds a value of the type.
const char* Member(BaseType base) {
  switch (base) {
    case BaseType::Long:
    case BaseType::Enum: return "lVal";
    case BaseType::Short: return "iVal";
    case BaseType::Int: return "intVal";
    case BaseType::ULong: return "ulVal";
    case BaseType::UShort: return "uiVal";
    case BaseType::Byte: return "bVal";
    case BaseType::Float: return "fltVal";
    case BaseType::Double: return "dblVal";
    case BaseType::Bstr: return "bstrVal";
    case BaseType::Bool: return "boolVal";
    case BaseType::HResult: return "scode";
    case BaseType::Unknown: return "punkVal";
    case BaseType::Dispatch: return "pdispVal";
    case BaseType::SafeArray: return "parray";
    default: return "byref";
  }
}

bool IsDispatchInterface(const Type& t) { return t.base == BaseType::Interface && t.itf->DerivesFromDispatch(); }

std::string ValueCpp(const Type& t) {
  if (t.base == BaseType::Interface) return t.itf->name + "*";
  if (t.base == BaseType::Enum) return t.enumeration->name;
  return ScalarCpp(t.base);
}

std::string ParamCpp(const Param& p) { return ValueCpp(p.type) + (p.out ? "*" : ""); }

std::string VtOf(const Type& t) {
  if (t.base == BaseType::SafeArray) return std::string("VT_ARRAY | ") + ScalarVt(t.element);
  if (t.base == BaseType::Interface) return IsDispatchInterface(t) ? "VT_DISPATCH" : "VT_UNKNOWN";
  return ScalarVt(t.base);
}

const char* KindFlag(MethodKind kind) {
  switch (kind) {
    case MethodKind::PropGet: return "DISPATCH_PROPERTYGET";
    case MethodKind::PropPut: return "DISPATCH_PROPERTYPUT";
    case MethodKind::PropPutRef: return "DISPATCH_PROPERTYPUTREF";
    case MethodKind::Method: break;
  }
  return "DISPATCH_METHOD";
}

// Every method an implementation of itf provides, base interfaces first (IUnknown's and
// IDispatch's excluded), each with the interface that declares it.
std::vector<std::pair<const Interface*, const Method*>> Chain(const Interface& itf) {
  std::vector<const Interface*> order;
  for (const Interface* i = &itf; i && !i->builtin; i = i->base) order.insert(order.begin(), i);
  std::vector<std::pair<const Interface*, const Method*>> all;
  for (const Interface* i : order)
    for (const Method& m : i->methods) all.emplace_back(i, &m);
  return all;
}

std::string Signature(const Method& m, bool names) {
  std::string s = "HRESULT " + CppName(m) + "(";
  for (size_t i = 0; i < m.params.size(); ++i) {
    if (i) s += ", ";
    s += ParamCpp(m.params[i]);
    if (names) s += " " + m.params[i].name;
  }
  return s + ")";
}

class Writer {
 public:
  Writer(const Model& model, std::string prefix) : model_(model), prefix_(std::move(prefix)) {}

  GeneratedPair Run() {
    std::string name = FileName(model_.path);
    std::string banner = "// Generated by idlc from " + model_.path + "; do not edit.\n";
    h_ << banner << "#pragma once\n\n#include \"platform/com/dispatch.h\"\n";
    for (const std::string& import : model_.imports) h_ << "#include \"" << prefix_ << import << ".h\"\n";
    h_ << "\n";
    c_ << banner << "#include \"" << prefix_ << name << ".h\"\n\n";
    WriteEnums();
    for (const auto& itf : model_.interfaces)
      if (Own(*itf)) h_ << "struct " << itf->name << ";\n";
    h_ << "\n";
    for (const auto& itf : model_.interfaces)
      if (Own(*itf)) WriteInterfaceHeader(*itf);
    WriteClassConstants();
    c_ << "namespace {\n\n";
    for (const auto& itf : model_.interfaces)
      if (Own(*itf)) WriteInterfaceTables(*itf);
    c_ << "}  // namespace\n\nnamespace zr::interface_info {\n\n";
    for (const auto& itf : model_.interfaces)
      if (Own(*itf)) WriteInterfaceInfo(*itf);
    c_ << "}  // namespace zr::interface_info\n\nnamespace {\n\nconst zr::InterfaceInfo* const kInterfaces[] = {\n";
    size_t count = 0;
    for (const auto& itf : model_.interfaces) {
      if (!Own(*itf)) continue;
      c_ << "    &zr::interface_info::" << itf->name << ",\n";
      ++count;
    }
    if (count == 0) c_ << "    nullptr,\n";
    c_ << "};\nconst zr::InterfaceRegistration kRegistration(kInterfaces, " << count << ");\n\n}  // namespace\n";
    return {h_.str(), c_.str()};
  }

 private:
  static bool Own(const Interface& itf) { return !itf.imported && !itf.builtin && itf.defined; }

  void WriteEnums() {
    for (const auto& e : model_.enums) {
      if (e->imported) continue;
      h_ << "enum " << e->name << " : LONG {\n";
      for (const auto& [name, value] : e->values)
        h_ << "  " << name << " = " << static_cast<int32_t>(static_cast<uint32_t>(value)) << ",\n";
      h_ << "};\n\n";
    }
  }

  void WriteClassConstants() {
    for (const Coclass& c : model_.coclasses) {
      if (!c.helpstring.empty()) h_ << "// " << c.helpstring << "\n";
      h_ << "inline constexpr CLSID CLSID_" << c.name << " = zr::MakeGuid(\"" << c.clsid << "\");\n";
    }
    for (const Library& l : model_.libraries) {
      if (!l.helpstring.empty()) h_ << "// " << l.helpstring << "\n";
      h_ << "inline constexpr GUID LIBID_" << l.name << " = zr::MakeGuid(\"" << l.libid << "\");\n";
    }
    if (!model_.coclasses.empty() || !model_.libraries.empty()) h_ << "\n";
  }

  void WriteInterfaceHeader(const Interface& itf) {
    const std::string& n = itf.name;
    if (!itf.helpstring.empty()) h_ << "// " << itf.helpstring << "\n";
    h_ << "struct " << n << " : " << itf.base->name << " {\n"
       << "  static constexpr IID iid = zr::MakeGuid(\"" << itf.iid << "\");\n"
       << "  using Parent = " << itf.base->name << ";\n\n";
    for (const Method& m : itf.methods) {
      if (!m.helpstring.empty()) h_ << "  // " << m.helpstring << "\n";
      h_ << "  virtual " << Signature(m, true) << " = 0;\n";
    }
    h_ << "\n protected:\n  ~" << n << "() = default;\n};\n"
       << "inline constexpr IID IID_" << n << " = " << n << "::iid;\n\n"
       << "namespace zr {\nnamespace interface_info {\nextern const InterfaceInfo " << n << ";\n}\n"
       << "template <>\ninline const InterfaceInfo& TypeInfoOf<" << n << ">() {\n  return interface_info::" << n
       << ";\n}\n"
       << "// Answers E_NOTIMPL for every method that the implementation does not override.\n"
       << "template <>\nclass NotImplemented<" << n << "> : public " << n << " {\n public:\n";
    for (const auto& [owner, m] : Chain(itf)) h_ << "  " << Signature(*m, false) << " override { return E_NOTIMPL; }\n";
    h_ << "\n protected:\n  ~NotImplemented() = default;\n};\n}  // namespace zr\n\n";
  }

  static std::string Id(const Interface& itf, const Method& m) { return itf.name + "_" + CppName(m); }

  void WriteThunk(const Interface& itf, const Method& m) {
    std::ostringstream locals, args, after;
    for (size_t i = 0; i < m.params.size(); ++i) {
      const Param& p = m.params[i];
      std::string slot = "a[" + std::to_string(i) + "]";
      if (i) args << ", ";
      BaseType b = p.type.base;
      if (!p.out) {
        if (b == BaseType::Variant)
          args << slot;
        else if (b == BaseType::Interface)
          args << "static_cast<" << p.type.itf->name << "*>(" << slot << ".byref)";
        else if (b == BaseType::Enum)
          args << "static_cast<" << p.type.enumeration->name << ">(" << slot << ".lVal)";
        else
          args << slot << "." << Member(b);
      } else if (b == BaseType::Variant) {
        args << "&" << slot;
      } else if (b == BaseType::Interface || b == BaseType::Enum) {
        std::string local = "o" + std::to_string(i);
        if (b == BaseType::Interface) {
          locals << "  " << p.type.itf->name << "* " << local << " = nullptr;\n";
          after << "  " << slot << "." << (IsDispatchInterface(p.type) ? "pdispVal" : "punkVal") << " = " << local
                << ";\n";
        } else {
          locals << "  " << p.type.enumeration->name << " " << local << " = static_cast<" << p.type.enumeration->name
                 << ">(0);\n";
          after << "  " << slot << ".lVal = " << local << ";\n";
        }
        args << "&" << local;
      } else {
        args << "&" << slot << "." << Member(b);
      }
    }
    std::string call = "static_cast<" + itf.name + "*>(self)->" + CppName(m) + "(" + args.str() + ")";
    c_ << "HRESULT " << Id(itf, m) << "(IUnknown* self, [[maybe_unused]] VARIANT* a) {\n";
    if (locals.str().empty()) {
      c_ << "  return " << call << ";\n}\n";
    } else {
      c_ << locals.str() << "  HRESULT hr = " << call << ";\n" << after.str() << "  return hr;\n}\n";
    }
  }

  void WriteParams(const Interface& itf, const Method& m) {
    if (m.params.empty()) return;
    c_ << "const zr::ParamInfo " << Id(itf, m) << "_params[] = {\n";
    for (const Param& p : m.params) {
      std::string flags;
      auto add = [&](bool on, const char* f) {
        if (on) flags += (flags.empty() ? "" : " | ") + std::string(f);
      };
      add(p.in, "zr::kParamIn");
      add(p.out, "zr::kParamOut");
      add(p.retval, "zr::kParamRetval");
      add(p.optional, "zr::kParamOptional");
      add(p.hasDefault, "zr::kParamHasDefault");
      std::string iid = p.type.base == BaseType::Interface ? "&" + p.type.itf->name + "::iid" : "nullptr";
      std::string defaultVt = !p.hasDefault                                  ? "VT_EMPTY"
                              : p.defaultIsString                            ? "VT_BSTR"
                              : p.defaultText.find('.') != std::string::npos ? "VT_R8"
                                                                             : "VT_I4";
      std::string defaultText = p.hasDefault ? Utf16Literal(p.defaultText) : "nullptr";
      c_ << "    {" << Utf16Literal(p.name) << ", " << VtOf(p.type) << ", " << flags << ", " << iid << ", " << defaultVt
         << ", " << defaultText << "},\n";
    }
    c_ << "};\n";
  }

  static int FirstSlot(const Interface& itf) {
    int slot = 0;
    for (const Interface* i = itf.base; i; i = i->base)
      slot += i->builtin ? (i->name == "IDispatch" ? 4 : 3) : static_cast<int>(i->methods.size());
    return slot;
  }

  void WriteProxyMethod(const Interface& owner, size_t index, const Method& m) {
    std::ostringstream locals, argv;
    for (size_t i = 0; i < m.params.size(); ++i) {
      const Param& p = m.params[i];
      std::string name = m.params[i].name;
      if (i) argv << ", ";
      BaseType b = p.type.base;
      if (p.out) {
        if (b == BaseType::Enum)
          argv << "reinterpret_cast<LONG*>(" << name << ")";
        else
          argv << name;
      } else if (b == BaseType::Interface) {
        argv << "static_cast<" << (IsDispatchInterface(p.type) ? "IDispatch" : "IUnknown") << "*>(" << name << ")";
      } else if (b == BaseType::Unknown || b == BaseType::Dispatch) {
        argv << name;
      } else if (b == BaseType::Enum) {
        locals << "    LONG zr_e" << i << " = " << name << ";\n";
        argv << "&zr_e" << i;
      } else {
        argv << "&" << name;
      }
    }
    std::string method = "zr::interface_info::" + owner.name + ".methods[" + std::to_string(index) + "]";
    c_ << "  " << Signature(m, true) << " override {\n" << locals.str();
    if (m.params.empty()) {
      c_ << "    return Call(" << method << ", nullptr);\n  }\n";
    } else {
      c_ << "    void* zr_argv[] = {" << argv.str() << "};\n    return Call(" << method << ", zr_argv);\n  }\n";
    }
  }

  void WriteInterfaceTables(const Interface& itf) {
    c_ << "// " << itf.name << "\n";
    for (const Method& m : itf.methods) WriteThunk(itf, m);
    for (const Method& m : itf.methods) WriteParams(itf, m);
    if (!itf.methods.empty()) {
      c_ << "const zr::MethodInfo " << itf.name << "_methods[] = {\n";
      int slot = FirstSlot(itf);
      for (const Method& m : itf.methods) {
        c_ << "    {" << Utf16Literal(m.name) << ", " << m.dispid << ", " << KindFlag(m.kind) << ", " << slot++ << ", "
           << m.params.size() << ", " << (m.params.empty() ? std::string("nullptr") : Id(itf, m) + "_params") << ", "
           << Id(itf, m) << "},\n";
      }
      c_ << "};\n";
    }
    std::string proxyBase = itf.DerivesFromDispatch() ? "zr::DispatchProxy<" : "zr::UnknownProxy<";
    c_ << "class " << itf.name << "Proxy final : public " << proxyBase << itf.name << "> {\n public:\n"
       << "  using Base = " << proxyBase << itf.name << ">;\n  using Base::Base;\n\n";
    std::vector<std::pair<const Interface*, const Method*>> chain = Chain(itf);
    for (const auto& [owner, m] : chain) {
      size_t index = static_cast<size_t>(m - owner->methods.data());
      WriteProxyMethod(*owner, index, *m);
    }
    c_ << "};\nzr::ProxyBase* " << itf.name << "_proxy(zr::ProxyManager* manager) { return new (std::nothrow) "
       << itf.name << "Proxy(manager); }\n\n";
  }

  void WriteInterfaceInfo(const Interface& itf) {
    std::string flags;
    auto add = [&](bool on, const char* f) {
      if (on) flags += (flags.empty() ? "" : " | ") + std::string(f);
    };
    add(itf.dual, "kInterfaceDual");
    add(itf.oleautomation, "kInterfaceOleAutomation");
    add(itf.hidden, "kInterfaceHidden");
    add(itf.nonextensible, "kInterfaceNonextensible");
    add(itf.DerivesFromDispatch(), "kInterfaceDispatch");
    if (flags.empty()) flags = "0";
    std::string base = itf.base->builtin ? "nullptr" : "&" + itf.base->name;
    c_ << "const InterfaceInfo " << itf.name << " = {" << Utf16Literal(itf.name) << ", &::" << itf.name << "::iid, "
       << base << ", " << flags << ", " << itf.methods.size() << ", "
       << (itf.methods.empty() ? std::string("nullptr") : itf.name + "_methods") << ", " << itf.name << "_proxy};\n";
  }

  const Model& model_;
  std::string prefix_;
  std::ostringstream h_;
  std::ostringstream c_;
};

}  // namespace

GeneratedPair Generate(const Model& model, const std::string& includePrefix) {
  return Writer(model, includePrefix).Run();
}

}  // namespace zr::idlc
