// Checks the syntax trees of a file and its imports and builds the resolved model.
#include "tools/idlc/model.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tools/idlc/parser.h"

namespace zr::idlc {

// Turns parsed declarations into a linked model in two passes. BuildModel parses the main text,
// LoadImports gathers the imported trees with dependencies first, and a Checker runs Declare over
// the trees before it runs Define, so a parameter can name a type that stands later in the text.
// The checker's tables of names, uuids and enumerators are shared by the files of one run, and the
// model owns the interfaces and enums they point to. Mistakes go to a Diagnostics object and
// checking carries on, so a model comes back even when errors were reported.
bool Interface::DerivesFromDispatch() const {
  // The walk starts at the interface itself, so IDispatch counts as deriving from itself. It ends
  // only because base chains have no loops, which DefineInterface ensures by accepting just those
  // bases that are already finished.
  for (const Interface* i = this; i; i = i->base)
    if (i->builtin && i->name == "IDispatch") return true;
  return false;
}

// Searches in declaration order and returns a pointer the model still owns, or null. Builtins,
// imported interfaces and ones that were only forward declared are found too, so a caller that
// needs a body must look at the defined flag.
const Interface* Model::FindInterface(const std::string& name) const {
  for (const auto& i : interfaces)
    if (i->name == name) return i.get();
  return nullptr;
}

const Enum* Model::FindEnum(const std::string& name) const {
  for (const auto& e : enums)
    if (e->name == name) return e.get();
  return nullptr;
}

namespace {

// Compared with the import path exactly as written, case included. A match is neither opened nor
// listed in the model's imports; IUnknown, IDispatch and the scalar types come from AddBuiltins
// and ResolveType instead.
const std::set<std::string> kSystemImports = {"oaidl.idl", "ocidl.idl", "objidl.idl", "unknwn.idl", "wtypes.idl"};

// The text is assigned only once the file has opened, so a failed candidate leaves it as it was.
// Binary mode keeps the bytes free of line-ending translation.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// Parses a number as written in IDL: decimal or 0x hexadecimal, within 32 bits.
bool ParseNumber(const std::string& text, bool negative, int64_t& value) {
  // Empty text has to be refused up front: strtoull would consume nothing, leave end on the
  // terminator and return 0, which looks like a valid number.
  if (text.empty() || text.find('.') != std::string::npos) return false;
  char* end = nullptr;
  unsigned long long v = std::strtoull(text.c_str(), &end, 0);
  // Leftover characters, as in "12ab", leave end short of the terminator. On overflow strtoull
  // returns its largest value, so the range test covers that without errno. The output is written
  // only on success, and DeclareEnum relies on this to keep its default.
  if (*end != '\0' || v > 0xFFFFFFFFull) return false;
  // Converting to 64 bits before the sign is applied keeps large unsigned values intact:
  // 0xFFFFFFFF comes out as 4294967295, not as -1.
  value = negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v);
  return true;
}

// The element text carries its article because CheckAttributes puts it at the end of its message.
// An attribute that new code looks up with Find must also be listed in the matching table, or each
// use of it is reported as not allowed.
struct AttributeRules {
  const char* element;
  std::set<std::string> allowed;
};

const AttributeRules kInterfaceRules{
    "an interface",
    {"uuid", "dual", "oleautomation", "object", "helpstring", "hidden", "nonextensible", "pointer_default", "version"}};
const AttributeRules kMethodRules{"a method", {"id", "propget", "propput", "propputref", "helpstring", "hidden"}};
const AttributeRules kParamRules{"a parameter", {"in", "out", "retval", "optional", "defaultvalue"}};
const AttributeRules kCoclassRules{"a coclass", {"uuid", "helpstring", "hidden", "noncreatable", "version"}};
const AttributeRules kMemberRules{"a coclass member", {"default"}};
const AttributeRules kLibraryRules{"a library", {"uuid", "helpstring", "version"}};
const AttributeRules kEnumRules{"an enumeration", {"uuid", "helpstring", "v1_enum"}};

class Checker {
 public:
  Checker(Model& model, Diagnostics& diagnostics) : model_(model), diagnostics_(&diagnostics) {}

  void SetDiagnostics(Diagnostics& diagnostics) { diagnostics_ = &diagnostics; }

  // Has to run before Declare. It makes IUnknown and IDispatch look like interfaces already
  // defined by an import; without the defined_ entry DefineInterface would refuse them as bases.
  // Their method lists stay empty, so they add only levels to a chain.
  void AddBuiltins() {
    auto unknown = std::make_unique<Interface>();
    unknown->name = "IUnknown";
    unknown->iid = "00000000-0000-0000-C000-000000000046";
    unknown->builtin = unknown->defined = unknown->imported = true;
    auto dispatch = std::make_unique<Interface>();
    dispatch->name = "IDispatch";
    dispatch->iid = "00020400-0000-0000-C000-000000000046";
    dispatch->builtin = dispatch->defined = dispatch->imported = dispatch->oleautomation = true;
    // This raw pointer, like those in names_, outlives the moves below: moving a unique_ptr, or
    // growing the vector that holds it, does not move the object.
    dispatch->base = unknown.get();
    for (Interface* i : {unknown.get(), dispatch.get()}) {
      names_[i->name] = i;
      defined_.insert(i->name);
      uuids_[i->iid] = i->name;
    }
    model_.interfaces.push_back(std::move(unknown));
    model_.interfaces.push_back(std::move(dispatch));
  }

  // Enters the file's names so that later declarations (and files) can refer to them.
  void Declare(const FileAst& ast, bool imported) {
    // Enumerator values are complete once Declare has seen the files, so a default value checked
    // later in Define can use them.
    for (const EnumDecl& decl : ast.enums) DeclareEnum(decl, imported);
    for (const InterfaceDecl& decl : ast.interfaces) {
      // A forward declaration of a known name changes nothing, a body fills the entry made by an
      // earlier forward declaration, and a second body is an error. Reusing the entry keeps one
      // object per interface name.
      auto found = names_.find(decl.name);
      if (found == names_.end()) {
        auto itf = std::make_unique<Interface>();
        itf->name = decl.name;
        itf->imported = imported;
        itf->where = decl.where;
        names_[decl.name] = itf.get();
        model_.interfaces.push_back(std::move(itf));
      } else if (!decl.forward && found->second->defined) {
        diagnostics_->Error(decl.where, "interface '" + decl.name + "' is already defined");
        continue;
      }
      if (!decl.forward) {
        Interface* itf = names_[decl.name];
        itf->defined = true;
        // An interface forward declared in an import but defined in the main file becomes the main
        // file's own here. The location moves to the body, and Define uses it to recognise the
        // definition that was accepted.
        itf->imported = imported;
        itf->where = decl.where;
      }
    }
  }

  // Checks the file's definitions; an imported file's coclasses and libraries stay its own.
  void Define(const FileAst& ast, bool imported) {
    for (const InterfaceDecl& decl : ast.interfaces) {
      if (decl.forward) {
        CheckAttributes(decl.attributes, kInterfaceRules);
        continue;
      }
      Interface* itf = names_[decl.name];
      // Skips a body that Declare turned down as a duplicate: its file or line differs from the
      // one stored, and defining it would add its methods to the first. A body for a builtin's
      // name is skipped as well.
      if (itf->where.line != decl.where.line || itf->where.file != decl.where.file || itf->builtin) continue;
      DefineInterface(decl, *itf);
    }
    if (imported) return;
    for (const CoclassDecl& decl : ast.coclasses) DefineCoclass(decl);
    for (const LibraryDecl& decl : ast.libraries) DefineLibrary(decl);
  }

 private:
  // A name that is not allowed does not enter the seen set, so giving it twice yields two 'not
  // allowed' errors and no 'given twice'.
  void CheckAttributes(const std::vector<Attribute>& attributes, const AttributeRules& rules) {
    std::set<std::string> seen;
    for (const Attribute& a : attributes) {
      if (!rules.allowed.count(a.name)) {
        diagnostics_->Error(a.where, "attribute '" + a.name + "' is not allowed on " + rules.element);
      } else if (!seen.insert(a.name).second) {
        diagnostics_->Error(a.where, "attribute '" + a.name + "' is given twice");
      }
    }
  }

  // Returns the first match as a pointer into the declaration's own list, so it is good only while
  // the syntax tree lives. Null means absent, which is how flags such as hidden are read.
  static const Attribute* Find(const std::vector<Attribute>& attributes, const char* name) {
    for (const Attribute& a : attributes)
      if (a.name == name) return &a;
    return nullptr;
  }

  // Accepts null and then gives an empty string without an error, so the result of Find can be
  // passed straight in for an attribute that may be missing.
  std::string StringArg(const Attribute* a) {
    if (!a) return {};
    if (a->args.size() != 1 || a->args[0].kind != AttributeArg::Kind::String) {
      diagnostics_->Error(a->where, "attribute '" + a->name + "' takes one string");
      return {};
    }
    return a->args[0].text;
  }

  // The uuid attribute's GUID, entered in the table of used uuids; empty when missing or bad.
  std::string Uuid(const std::vector<Attribute>& attributes, const std::string& owner, const Location& where,
                   const char* what) {
    const Attribute* a = Find(attributes, "uuid");
    if (!a) {
      diagnostics_->Error(where, std::string(what) + " '" + owner + "' has no uuid");
      return {};
    }
    if (a->args.size() != 1 || a->args[0].text.empty()) return {};
    const std::string& guid = a->args[0].text;
    // An existing entry is left alone, so the first owner keeps the uuid and is the one named in
    // later messages. A clash is reported, yet the uuid is still returned and stored.
    auto [it, inserted] = uuids_.emplace(guid, owner);
    if (!inserted && it->second != owner) {
      diagnostics_->Error(a->args[0].where, "uuid " + guid + " is already used by '" + it->second + "'");
    }
    return guid;
  }

  void DeclareEnum(const EnumDecl& decl, bool imported) {
    CheckAttributes(decl.attributes, kEnumRules);
    if (names_.count(decl.name) || enumNames_.count(decl.name)) {
      diagnostics_->Error(decl.where, "'" + decl.name + "' is already defined");
      return;
    }
    auto e = std::make_unique<Enum>();
    e->name = decl.name;
    e->imported = imported;
    e->where = decl.where;
    // Numbering follows C: an enumerator without a value is one more than its predecessor. For A,
    // B = 5, C, D = -B the values are 0, 5, 6 and -5.
    int64_t next = 0;
    for (const Enumerator& item : decl.enumerators) {
      int64_t value = next;
      if (!item.value.empty()) {
        bool negative = item.value[0] == '-';
        std::string digits = negative ? item.value.substr(1) : item.value;
        // The sign is split off first so that a known enumerator can be negated too. Enumerators
        // enter the table one by one, so a value can refer to an earlier one of the same enum.
        auto known = enumerators_.find(digits);
        if (known != enumerators_.end()) {
          value = negative ? -known->second : known->second;
        } else if (!ParseNumber(digits, negative, value)) {
          // The value still equals next after this error, so the enumerator is kept and the
          // numbering goes on.
          diagnostics_->Error(item.where,
                              "value of enumerator '" + item.name + "' is not a 32-bit number or a known enumerator");
        }
      }
      if (!enumerators_.emplace(item.name, value).second) {
        diagnostics_->Error(item.where, "enumerator '" + item.name + "' is already defined");
      }
      e->values.emplace_back(item.name, value);
      next = value + 1;
    }
    enumNames_[e->name] = e.get();
    model_.enums.push_back(std::move(e));
  }

  // Looks among the scalars first, then the enums, then the interfaces. False means an error was
  // already reported and the type may be half filled, so the caller must not go on to use it.
  bool ResolveType(const TypeRef& ref, Type& type) {
    static const std::map<std::string, BaseType> kScalars = {{"long", BaseType::Long},
                                                             {"short", BaseType::Short},
                                                             {"int", BaseType::Int},
                                                             {"unsigned long", BaseType::ULong},
                                                             {"unsigned short", BaseType::UShort},
                                                             {"BYTE", BaseType::Byte},
                                                             {"float", BaseType::Float},
                                                             {"double", BaseType::Double},
                                                             {"BSTR", BaseType::Bstr},
                                                             {"VARIANT", BaseType::Variant},
                                                             {"VARIANT_BOOL", BaseType::Bool},
                                                             {"HRESULT", BaseType::HResult},
                                                             {"void", BaseType::Void}};
    type = Type{};
    type.indirection = ref.pointers;
    if (auto s = kScalars.find(ref.name); s != kScalars.end()) {
      type.base = s->second;
      return true;
    }
    if (ref.name == "SAFEARRAY") {
      type.base = BaseType::SafeArray;
      Type element;
      if (!ResolveType(*ref.element, element)) return false;
      bool pointerElement = element.base == BaseType::Unknown || element.base == BaseType::Dispatch;
      // Elements must be plain values or the two builtin interfaces. SAFEARRAY(BSTR) and
      // SAFEARRAY(IDispatch*) pass with indirection 0; SAFEARRAY(long*) fails because its
      // indirection is 1, and a pointer to an interface declared in IDL fails on its base type.
      if (element.base == BaseType::Interface || element.base == BaseType::SafeArray ||
          element.base == BaseType::Void || element.base == BaseType::HResult || element.base == BaseType::Enum ||
          element.indirection != 0 || (pointerElement && ref.element->pointers != 1)) {
        diagnostics_->Error(ref.element->where, "SAFEARRAY of '" + ref.element->name + "' is not supported");
        return false;
      }
      type.element = element.base;
      return true;
    }
    if (auto e = enumNames_.find(ref.name); e != enumNames_.end()) {
      type.base = BaseType::Enum;
      type.enumeration = e->second;
      return true;
    }
    if (auto i = names_.find(ref.name); i != names_.end()) {
      if (ref.pointers == 0) {
        diagnostics_->Error(ref.where, "interface '" + ref.name + "' can only be used through a pointer");
        return false;
      }
      type.base = ref.name == "IUnknown"    ? BaseType::Unknown
                  : ref.name == "IDispatch" ? BaseType::Dispatch
                                            : BaseType::Interface;
      type.itf = i->second;
      // The first star of an interface belongs to the value: one star gives indirection 0, two
      // give 1. CheckParam can then apply one pointer rule to interfaces and scalars alike.
      type.indirection = ref.pointers - 1;
      return true;
    }
    diagnostics_->Error(ref.where, "unknown type '" + ref.name + "'");
    return false;
  }

  // The parameter is changed only after the checks have passed, so hasDefault implies a text that
  // fits the type.
  void CheckDefault(const Attribute& a, Param& param) {
    if (a.args.size() != 1) {
      diagnostics_->Error(a.where, "attribute 'defaultvalue' takes one value");
      return;
    }
    const AttributeArg& arg = a.args[0];
    BaseType base = param.type.base;
    bool numeric = base == BaseType::Long || base == BaseType::Short || base == BaseType::Int ||
                   base == BaseType::ULong || base == BaseType::UShort || base == BaseType::Byte ||
                   base == BaseType::Float || base == BaseType::Double || base == BaseType::Enum ||
                   base == BaseType::Bool;
    bool isNumber = arg.kind == AttributeArg::Kind::Number || arg.kind == AttributeArg::Kind::NegativeNumber;
    std::string text = (arg.kind == AttributeArg::Kind::NegativeNumber ? "-" : "") + arg.text;
    if (arg.kind == AttributeArg::Kind::Identifier) {
      // VARIANT_TRUE has all bits set, so TRUE on a VARIANT_BOOL is stored as "-1". For types
      // other than VARIANT_BOOL and VARIANT these words are not constants, though an enumerator of
      // the same name can still match.
      static const std::map<std::string, std::string> kConstants = {
          {"TRUE", "-1"}, {"FALSE", "0"}, {"VARIANT_TRUE", "-1"}, {"VARIANT_FALSE", "0"}};
      if (auto c = kConstants.find(arg.text);
          c != kConstants.end() && (base == BaseType::Bool || base == BaseType::Variant)) {
        text = c->second;
        isNumber = true;
      } else if (auto e = enumerators_.find(arg.text);
                 e != enumerators_.end() && (numeric || base == BaseType::Variant)) {
        text = std::to_string(e->second);
        isNumber = true;
      }
    }
    // An identifier that matched neither a constant nor an enumerator has left isNumber false and
    // is refused here. A VARIANT takes numbers as well as strings.
    bool fits = (isNumber && (numeric || base == BaseType::Variant)) ||
                (arg.kind == AttributeArg::Kind::String && (base == BaseType::Bstr || base == BaseType::Variant));
    if (!fits || param.type.indirection != 0) {
      diagnostics_->Error(arg.where, "default value of parameter '" + param.name + "' does not fit its type");
      return;
    }
    if (isNumber) {
      if (text.find('.') == std::string::npos) {
        int64_t value = 0;
        // ParseNumber wants digits without a sign, so the sign travels separately. Integers are
        // then stored in decimal: 0x10 becomes "16" and -0x10 becomes "-16".
        bool negative = text[0] == '-';
        if (!ParseNumber(negative ? text.substr(1) : text, negative, value)) {
          diagnostics_->Error(arg.where, "default value of parameter '" + param.name + "' is not a 32-bit number");
          return;
        }
        text = std::to_string(value);
      }
    }
    param.hasDefault = true;
    // A default makes the parameter optional even without the attribute, and CheckMethod then
    // requires the [in] parameters after it to be optional too.
    param.optional = true;
    param.defaultText = text;
    param.defaultIsString = arg.kind == AttributeArg::Kind::String;
  }

  void CheckParam(const ParamDecl& decl, Param& param) {
    CheckAttributes(decl.attributes, kParamRules);
    param.name = decl.name;
    param.where = decl.where;
    param.in = Find(decl.attributes, "in") != nullptr;
    param.out = Find(decl.attributes, "out") != nullptr;
    param.retval = Find(decl.attributes, "retval") != nullptr;
    param.optional = Find(decl.attributes, "optional") != nullptr;
    // A parameter without a direction is [in]. One marked only [retval] therefore becomes [in] and
    // is reported by the retval test below.
    if (!param.in && !param.out) param.in = true;
    if (!ResolveType(decl.type, param.type)) return;
    if (param.type.base == BaseType::Void) {
      diagnostics_->Error(decl.type.where, "parameter '" + param.name + "' cannot be void");
      return;
    }
    if (param.retval && (!param.out || param.in)) {
      diagnostics_->Error(decl.where, "[retval] parameter '" + param.name + "' must be [out] only");
    }
    // An interface's own star is not counted, so [out] long* and an [out] interface with two stars
    // both have indirection 1, while [in] long and an [in] interface with one star have 0.
    if (param.out && param.type.indirection != 1) {
      diagnostics_->Error(decl.type.where, "[out] parameter '" + param.name + "' must be one pointer to its value");
    } else if (!param.out && param.type.indirection != 0) {
      diagnostics_->Error(decl.type.where, "[in] parameter '" + param.name + "' cannot be a pointer");
    }
    if (param.in && param.out &&
        (param.type.base == BaseType::Interface || param.type.base == BaseType::Unknown ||
         param.type.base == BaseType::Dispatch || param.type.base == BaseType::Enum)) {
      diagnostics_->Error(decl.where, "[in, out] parameter '" + param.name + "' of this type is not supported");
    }
    if (param.optional && param.out) {
      diagnostics_->Error(decl.where, "[optional] parameter '" + param.name + "' must be [in]");
    }
    if (const Attribute* d = Find(decl.attributes, "defaultvalue")) {
      if (param.out)
        diagnostics_->Error(d->where, "[out] parameter '" + param.name + "' cannot have a default value");
      else
        CheckDefault(*d, param);
    } else if (param.optional && param.type.base != BaseType::Variant) {
      // A VARIANT can itself record that an argument was left out; the other types need a default
      // value to stand in for it.
      diagnostics_->Error(decl.where,
                          "[optional] parameter '" + param.name + "' without a default value must be a VARIANT");
    }
  }

  // Every method of the chain above itf (own methods excluded).
  static std::vector<const Method*> Inherited(const Interface& itf) {
    // Collects from the nearest base upwards. The pointers lead into the methods of the bases,
    // whose lists no longer grow because a base is finished before anything derives from it.
    std::vector<const Method*> all;
    for (const Interface* i = itf.base; i; i = i->base)
      for (const Method& m : i->methods) all.push_back(&m);
    return all;
  }

  void CheckMethod(const MethodDecl& decl, Interface& itf, int level, int index) {
    CheckAttributes(decl.attributes, kMethodRules);
    Method method;
    method.name = decl.name;
    method.where = decl.where;
    method.hidden = Find(decl.attributes, "hidden") != nullptr;
    method.helpstring = StringArg(Find(decl.attributes, "helpstring"));
    int kinds = 0;
    if (Find(decl.attributes, "propget")) method.kind = MethodKind::PropGet, ++kinds;
    if (Find(decl.attributes, "propput")) method.kind = MethodKind::PropPut, ++kinds;
    if (Find(decl.attributes, "propputref")) method.kind = MethodKind::PropPutRef, ++kinds;
    if (kinds > 1) diagnostics_->Error(decl.where, "method '" + decl.name + "' has more than one property attribute");
    if (decl.result.name != "HRESULT" || decl.result.pointers != 0) {
      diagnostics_->Error(decl.result.where, "method '" + decl.name + "' must return HRESULT");
    }
    if (const Attribute* id = Find(decl.attributes, "id")) {
      int64_t value = 0;
      if (id->args.size() != 1 ||
          (id->args[0].kind != AttributeArg::Kind::Number && id->args[0].kind != AttributeArg::Kind::NegativeNumber) ||
          !ParseNumber(id->args[0].text, id->args[0].kind == AttributeArg::Kind::NegativeNumber, value)) {
        diagnostics_->Error(id->where, "attribute 'id' takes one 32-bit number");
      }
      // Going through uint32_t makes both spellings of a negative id equal: -4 and 0xFFFFFFFC each
      // give -4.
      method.dispid = static_cast<int32_t>(static_cast<uint32_t>(value));
    } else {
      // The numbering automation tools use for members without an id: the level of the
      // interface in its chain (IUnknown 0) and the member's position in it.
      method.dispid =
          static_cast<int32_t>(0x60000000u + (static_cast<uint32_t>(level) << 16) + static_cast<uint32_t>(index));
    }
    std::set<std::string> paramNames;
    for (const ParamDecl& p : decl.params) {
      Param param;
      CheckParam(p, param);
      if (!paramNames.insert(p.name).second)
        diagnostics_->Error(p.where, "parameter '" + p.name + "' is declared twice");
      method.params.push_back(std::move(param));
    }
    // Once one parameter is optional, later [in] parameters must be too, as a call drops arguments
    // from the end. The [retval] parameter is left out because it carries the result, and pure
    // [out] parameters are let through.
    bool sawOptional = false;
    for (size_t i = 0; i < method.params.size(); ++i) {
      const Param& p = method.params[i];
      if (p.retval && i + 1 != method.params.size()) {
        diagnostics_->Error(p.where, "[retval] parameter '" + p.name + "' must be the last");
      }
      if (p.retval) continue;
      if (p.optional)
        sawOptional = true;
      else if (sawOptional && p.in)
        diagnostics_->Error(p.where,
                            "parameter '" + p.name + "' follows an optional parameter and must be optional too");
    }
    const Param* last = method.params.empty() ? nullptr : &method.params.back();
    if (method.kind == MethodKind::PropGet && (!last || !last->retval)) {
      diagnostics_->Error(decl.where, "property get '" + decl.name + "' must end with an [out, retval] parameter");
    }
    if (method.kind == MethodKind::PropPut || method.kind == MethodKind::PropPutRef) {
      bool anyOut = false;
      for (const Param& p : method.params) anyOut = anyOut || p.out;
      // Testing for an empty list and for [out] is enough: CheckParam gives each parameter a
      // direction, so with no [out] present the last one is [in].
      if (!last || anyOut) {
        diagnostics_->Error(decl.where, "property put '" + decl.name +
                                            "' must end with an [in] parameter and have no [out] parameters");
      }
    }
    // The pointers into the interface's own methods are good only until the push_back at the end
    // of this method, which may move that storage.
    std::vector<const Method*> others = Inherited(itf);
    for (const Method& m : itf.methods) others.push_back(&m);
    for (const Method* other : others) {
      // A name can repeat only for different accessor kinds with one dispid: get and put of Value
      // both with id 1 pass, ids 1 and 2 do not. Different names may not share a dispid. The loop
      // stops at its first conflict, so a method gets at most one of these errors.
      if (other->name == method.name) {
        if (other->kind == method.kind) {
          diagnostics_->Error(decl.where, "method '" + method.name + "' is already declared");
          break;
        }
        if (other->dispid != method.dispid) {
          diagnostics_->Error(decl.where, "property '" + method.name + "' has dispid " + std::to_string(method.dispid) +
                                              " here and " + std::to_string(other->dispid) + " on its other accessor");
          break;
        }
      } else if (other->dispid == method.dispid) {
        diagnostics_->Error(decl.where, "dispid " + std::to_string(method.dispid) + " of '" + method.name +
                                            "' is already used by '" + other->name + "'");
        break;
      }
    }
    // The method is kept even when it had errors, so later methods are still compared with it.
    itf.methods.push_back(std::move(method));
  }

  void DefineInterface(const InterfaceDecl& decl, Interface& itf) {
    CheckAttributes(decl.attributes, kInterfaceRules);
    itf.iid = Uuid(decl.attributes, decl.name, decl.where, "interface");
    itf.dual = Find(decl.attributes, "dual") != nullptr;
    itf.oleautomation = itf.dual || Find(decl.attributes, "oleautomation") != nullptr;
    itf.hidden = Find(decl.attributes, "hidden") != nullptr;
    itf.nonextensible = Find(decl.attributes, "nonextensible") != nullptr;
    itf.helpstring = StringArg(Find(decl.attributes, "helpstring"));
    if (!Find(decl.attributes, "object") && !itf.dual) {
      diagnostics_->Error(decl.where, "interface '" + decl.name + "' needs the 'object' or 'dual' attribute");
    }
    if (const Attribute* p = Find(decl.attributes, "pointer_default")) {
      if (p->args.size() != 1 ||
          (p->args[0].text != "unique" && p->args[0].text != "ref" && p->args[0].text != "ptr")) {
        diagnostics_->Error(p->where, "attribute 'pointer_default' takes unique, ref or ptr");
      }
    }
    if (decl.base.empty()) {
      diagnostics_->Error(decl.where, "interface '" + decl.name + "' must name its base interface");
    } else if (auto b = names_.find(decl.base); b == names_.end()) {
      diagnostics_->Error(decl.baseWhere, "unknown base interface '" + decl.base + "'");
    } else if (!b->second->defined || !defined_.count(decl.base)) {
      diagnostics_->Error(decl.baseWhere,
                          "base interface '" + decl.base + "' must be defined before '" + decl.name + "'");
    } else {
      // Declare sets the defined flag for bodies in advance, so it is defined_ that enforces
      // order. An interface naming itself or a later one as its base is refused and keeps a null
      // base, which is why walks along the chain end.
      itf.base = b->second;
    }
    // Needs the base assigned above. The null test avoids a second error when the base could not
    // be resolved.
    if (itf.dual && itf.base && !itf.DerivesFromDispatch()) {
      diagnostics_->Error(decl.where, "dual interface '" + decl.name + "' must derive from IDispatch");
    }
    // Directly below IDispatch the level is 2, so without an id the first method gets 0x60020000
    // and the fourth 0x60020003. The index counts methods that have an id as well.
    int level = 0;
    for (const Interface* i = itf.base; i; i = i->base) ++level;
    int index = 0;
    for (const MethodDecl& m : decl.methods) CheckMethod(m, itf, level, index++);
    // Entered even after errors, so that interfaces derived from this one are not also reported as
    // out of order.
    defined_.insert(decl.name);
  }

  void DefineCoclass(const CoclassDecl& decl) {
    CheckAttributes(decl.attributes, kCoclassRules);
    Coclass coclass;
    coclass.name = decl.name;
    coclass.where = decl.where;
    coclass.clsid = Uuid(decl.attributes, decl.name, decl.where, "coclass");
    coclass.hidden = Find(decl.attributes, "hidden") != nullptr;
    coclass.helpstring = StringArg(Find(decl.attributes, "helpstring"));
    for (const CoclassMember& member : decl.interfaces) {
      CheckAttributes(member.attributes, kMemberRules);
      auto i = names_.find(member.name);
      // The defined flag is enough here, unlike for a base, because Define handles the interfaces
      // before the coclasses.
      if (i == names_.end() || !i->second->defined) {
        diagnostics_->Error(member.where, "unknown interface '" + member.name + "'");
        continue;
      }
      coclass.interfaces.push_back(i->second);
      if (Find(member.attributes, "default")) {
        if (coclass.defaultInterface)
          diagnostics_->Error(member.where, "coclass '" + decl.name + "' has more than one default interface");
        else
          coclass.defaultInterface = i->second;
      }
    }
    if (coclass.interfaces.empty()) diagnostics_->Error(decl.where, "coclass '" + decl.name + "' lists no interface");
    // Without a [default] mark the first interface listed takes that role, so the default is null
    // only when no listed interface could be resolved.
    if (!coclass.defaultInterface && !coclass.interfaces.empty()) coclass.defaultInterface = coclass.interfaces.front();
    model_.coclasses.push_back(std::move(coclass));
  }

  void DefineLibrary(const LibraryDecl& decl) {
    CheckAttributes(decl.attributes, kLibraryRules);
    Library library;
    library.name = decl.name;
    library.where = decl.where;
    library.libid = Uuid(decl.attributes, decl.name, decl.where, "library");
    library.helpstring = StringArg(Find(decl.attributes, "helpstring"));
    model_.libraries.push_back(std::move(library));
  }

  Model& model_;
  // A pointer and not a reference, so that SetDiagnostics can redirect messages between files.
  Diagnostics* diagnostics_;
  std::map<std::string, Interface*> names_;
  // Interfaces that Define has finished, and the builtins. Interface::defined is set earlier, as
  // soon as Declare sees a body.
  std::set<std::string> defined_;
  std::map<std::string, Enum*> enumNames_;
  // One flat scope for the enumerators of all enums, as in C, so two enums cannot use the same
  // enumerator name.
  std::map<std::string, int64_t> enumerators_;
  std::map<std::string, std::string> uuids_;
};

// Parses a file's imports depth-first, each file once, so that `files` ends in dependency order.
void LoadImports(const FileAst& ast, const std::vector<std::string>& includeDirs, std::set<std::string>& seen,
                 std::vector<FileAst>& files, Diagnostics& diagnostics) {
  for (const ImportDecl& import : ast.imports) {
    if (kSystemImports.count(import.path)) continue;
    std::filesystem::path found;
    std::string text;
    // The path of an imported tree is where it was found, so a nested import is looked for beside
    // the file that names it and not beside the main file.
    std::vector<std::filesystem::path> candidates{std::filesystem::path(ast.path).parent_path() / import.path};
    for (const std::string& dir : includeDirs) candidates.push_back(std::filesystem::path(dir) / import.path);
    bool ok = false;
    for (const auto& candidate : candidates) {
      if (ReadFile(candidate, text)) {
        found = candidate;
        ok = true;
        break;
      }
    }
    if (!ok) {
      diagnostics.Error(import.where, "cannot find imported file '" + import.path + "'");
      continue;
    }
    std::string key = std::filesystem::weakly_canonical(found).string();
    // The key is entered before the recursion, so files that import each other end here on the
    // second visit. The canonical form makes different spellings of one path count as one file.
    if (!seen.insert(key).second) continue;
    // Parse errors of an import are collected apart and become a single error at the import
    // statement. Its tree is then dropped and its own imports are not followed.
    Diagnostics importDiagnostics;
    FileAst imported = Parse(found.string(), text, importDiagnostics);
    if (importDiagnostics.HasErrors()) {
      diagnostics.Error(import.where, "imported file '" + import.path + "' has errors");
      continue;
    }
    LoadImports(imported, includeDirs, seen, files, diagnostics);
    // Appended after its own imports: if the main file imports a and a imports b, the order is b,
    // a, so bases are defined before what derives from them.
    files.push_back(std::move(imported));
  }
}

}  // namespace

Model BuildModel(const std::string& path, const std::string& text, const std::vector<std::string>& includeDirs,
                 Diagnostics& diagnostics) {
  Model model;
  model.path = path;
  FileAst main = Parse(path, text, diagnostics);
  // Lists only the main file's direct imports; those reached through another import are left out.
  for (const ImportDecl& import : main.imports)
    if (!kSystemImports.count(import.path)) model.imports.push_back(import.path);
  std::vector<FileAst> imported;
  // Starting with the main file keeps an import that leads back to it from loading it again, which
  // would report its definitions as duplicates.
  std::set<std::string> seen{std::filesystem::weakly_canonical(path).string()};
  LoadImports(main, includeDirs, seen, imported, diagnostics);

  Checker checker(model, diagnostics);
  checker.AddBuiltins();
  // Names from the imports go in before the main file's. Messages still go to the caller here, so
  // a name defined in two files is reported.
  for (const FileAst& file : imported) checker.Declare(file, true);
  checker.Declare(main, false);
  // Imported files report their own mistakes when they are compiled themselves.
  Diagnostics importDiagnostics;
  checker.SetDiagnostics(importDiagnostics);
  // Needed although its messages are set aside: it fills in the bases, methods and dispids that
  // the main file's interfaces inherit and are checked against.
  for (const FileAst& file : imported) checker.Define(file, true);
  checker.SetDiagnostics(diagnostics);
  checker.Define(main, false);
  return model;
}

}  // namespace zr::idlc
