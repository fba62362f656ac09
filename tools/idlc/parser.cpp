// Recursive-descent parser of the IDL subset (grammar in parser.h).
#include "tools/idlc/parser.h"

#include "tools/idlc/lexer.h"

namespace zr::idlc {

namespace {

// Reads tokens one at a time and builds a FileAst from them, leaving type and interface names
// unresolved. The current token is the next one not yet used; a parse method starts on it and
// moves past what it accepts. Run calls ParseItem until the text ends, and ParseItem picks a
// method by keyword and hands it the attributes that stood before that keyword. After a mistake
// the methods report it and usually call Recover to find a place to resume, so one run can report
// several mistakes.
class Parser {
 public:
  Parser(const std::string& path, std::string_view text, Diagnostics& diagnostics)
      : lexer_(path, text, diagnostics), diagnostics_(diagnostics) {
    ast_.path = path;
    // Loads the first token, since the parse methods expect the current token to be ready when
    // they are called.
    Advance();
  }

  FileAst Run() {
    while (tok_.kind != TokenKind::End) ParseItem(false);
    // Moves the tree out, so Run gives a useful result only once per parser.
    return std::move(ast_);
  }

 private:
  void Advance() { tok_ = lexer_.Next(); }
  bool Is(const char* punct) const { return tok_.kind == TokenKind::Punct && tok_.text == punct; }
  bool IsWord(const char* word) const { return tok_.kind == TokenKind::Identifier && tok_.text == word; }

  std::string Describe() const {
    switch (tok_.kind) {
      case TokenKind::End: return "end of file";
      case TokenKind::String: return "string \"" + tok_.text + "\"";
      default: return "'" + tok_.text + "'";
    }
  }

  void ErrorHere(const std::string& expected) {
    diagnostics_.Error(tok_.where, "expected " + expected + ", found " + Describe());
  }

  // Consumes the token only when it matches. On failure the unexpected token stays current, so
  // Recover can still see a ';' or '}' there.
  bool Expect(const char* punct) {
    if (Is(punct)) {
      Advance();
      return true;
    }
    ErrorHere(std::string("'") + punct + "'");
    return false;
  }

  bool ExpectName(std::string& name, Location& where, const char* what) {
    where = tok_.where;
    if (tok_.kind != TokenKind::Identifier) {
      ErrorHere(what);
      return false;
    }
    name = tok_.text;
    Advance();
    return true;
  }

  // Skips to just after the next ';' at this nesting level, or to a '}' that closes it.
  void Recover() {
    // Counts nested braces so that a ';' inside a skipped block does not end the skipping. A
    // closing '}' of the enclosing block is left unread, which lets the caller's loop end its
    // block normally.
    int depth = 0;
    while (tok_.kind != TokenKind::End) {
      if (Is("{")) ++depth;
      if (Is("}")) {
        if (depth == 0) return;
        --depth;
      }
      if (Is(";") && depth == 0) {
        Advance();
        return;
      }
      Advance();
    }
  }

  std::vector<Attribute> ParseAttributes() {
    std::vector<Attribute> attributes;
    if (!Is("[")) return attributes;
    Advance();
    for (;;) {
      Attribute attribute;
      if (!ExpectName(attribute.name, attribute.where, "attribute name")) break;
      if (Is("(")) {
        attribute.hasParens = true;
        if (attribute.name == "uuid") {
          // The current token is still '(' and nothing after it has been read, so the lexer stands
          // right at the GUID. An Advance here would read the start of it as an ordinary token.
          tok_ = lexer_.NextGuid();
          attribute.args.push_back({AttributeArg::Kind::Guid, tok_.text, tok_.where});
          Advance();
        } else {
          Advance();
          // Stopping at ']' as well keeps a missing ')' from swallowing the rest of the attribute
          // list. Empty parentheses give no arguments but still set hasParens.
          while (!Is(")") && tok_.kind != TokenKind::End && !Is("]")) {
            AttributeArg arg;
            arg.where = tok_.where;
            if (Is("-")) {
              Advance();
              if (tok_.kind != TokenKind::Number) {
                ErrorHere("number after '-'");
                break;
              }
              // The sign is kept only in the kind and the text holds the bare digits: -5 becomes
              // NegativeNumber with "5". The checker puts the sign back.
              arg.kind = AttributeArg::Kind::NegativeNumber;
            } else if (tok_.kind == TokenKind::Number) {
              arg.kind = AttributeArg::Kind::Number;
            } else if (tok_.kind == TokenKind::String) {
              arg.kind = AttributeArg::Kind::String;
            } else if (tok_.kind == TokenKind::Identifier) {
              arg.kind = AttributeArg::Kind::Identifier;
            } else {
              ErrorHere("attribute argument");
              break;
            }
            arg.text = tok_.text;
            Advance();
            attribute.args.push_back(std::move(arg));
            if (!Is(",")) break;
            Advance();
          }
        }
        if (!Expect(")")) {
          while (!Is("]") && !Is(")") && tok_.kind != TokenKind::End) Advance();
          if (Is(")")) Advance();
        }
      }
      attributes.push_back(std::move(attribute));
      if (Is(",")) {
        Advance();
        continue;
      }
      break;
    }
    // When the list is not closed, skipping also stops at '{' or ';', so the declaration that
    // follows is not consumed with it.
    if (!Expect("]")) {
      while (!Is("]") && !Is("{") && !Is(";") && tok_.kind != TokenKind::End) Advance();
      if (Is("]")) Advance();
    }
    return attributes;
  }

  // Builds a name and a count of stars; whether the name exists is decided by the checker.
  // SAFEARRAY(BSTR)* gives an element BSTR and one pointer on the array itself.
  bool ParseType(TypeRef& type) {
    type.where = tok_.where;
    if (tok_.kind != TokenKind::Identifier) {
      ErrorHere("type");
      return false;
    }
    if (IsWord("unsigned")) {
      Advance();
      if (!IsWord("long") && !IsWord("short") && !IsWord("int")) {
        ErrorHere("'long', 'short' or 'int' after 'unsigned'");
        return false;
      }
      type.name = "unsigned " + tok_.text;
      Advance();
    } else if (IsWord("SAFEARRAY")) {
      type.name = "SAFEARRAY";
      Advance();
      if (!Expect("(")) return false;
      type.element = std::make_unique<TypeRef>();
      if (!ParseType(*type.element)) return false;
      if (!Expect(")")) return false;
    } else {
      type.name = tok_.text;
      Advance();
    }
    while (Is("*")) {
      ++type.pointers;
      Advance();
    }
    return true;
  }

  // One statement may name several files: import "a.idl", "b.idl"; adds two entries in that order.
  void ParseImport() {
    Advance();
    for (;;) {
      if (tok_.kind != TokenKind::String) {
        ErrorHere("file name in quotes");
        Recover();
        return;
      }
      ast_.imports.push_back({tok_.text, tok_.where});
      Advance();
      if (!Is(",")) break;
      Advance();
    }
    if (!Expect(";")) Recover();
  }

  // A method with a syntax error is dropped whole, while the interface keeps the others. Recover
  // ends after the ';' or at the interface's '}', so the loop in ParseInterface moves on.
  void ParseMethod(InterfaceDecl& itf) {
    MethodDecl method;
    method.attributes = ParseAttributes();
    method.where = tok_.where;
    if (!ParseType(method.result) || !ExpectName(method.name, method.where, "method name") || !Expect("(")) {
      Recover();
      return;
    }
    if (IsWord("void")) {
      Advance();
    } else {
      // No test for the end of the text is needed, because ParseType fails there and the method
      // returns.
      while (!Is(")")) {
        ParamDecl param;
        param.attributes = ParseAttributes();
        if (!ParseType(param.type) || !ExpectName(param.name, param.where, "parameter name")) {
          Recover();
          return;
        }
        method.params.push_back(std::move(param));
        if (!Is(",")) break;
        Advance();
      }
    }
    if (!Expect(")") || !Expect(";")) {
      Recover();
      return;
    }
    itf.methods.push_back(std::move(method));
  }

  void ParseInterface(std::vector<Attribute> attributes) {
    InterfaceDecl itf;
    itf.attributes = std::move(attributes);
    Advance();
    if (!ExpectName(itf.name, itf.where, "interface name")) {
      Recover();
      return;
    }
    if (Is(";")) {
      Advance();
      // A forward declaration keeps its attributes, which the checker still examines. It has no
      // base and no methods.
      itf.forward = true;
      ast_.interfaces.push_back(std::move(itf));
      return;
    }
    if (Is(":")) {
      Advance();
      if (!ExpectName(itf.base, itf.baseWhere, "base interface name")) {
        Recover();
        return;
      }
    }
    if (!Expect("{")) {
      Recover();
      return;
    }
    while (!Is("}") && tok_.kind != TokenKind::End) ParseMethod(itf);
    Expect("}");
    // The ';' after the closing brace is optional, as it is for coclasses and libraries.
    if (Is(";")) Advance();
    ast_.interfaces.push_back(std::move(itf));
  }

  void ParseCoclass(std::vector<Attribute> attributes) {
    CoclassDecl coclass;
    coclass.attributes = std::move(attributes);
    Advance();
    if (!ExpectName(coclass.name, coclass.where, "coclass name") || !Expect("{")) {
      Recover();
      return;
    }
    while (!Is("}") && tok_.kind != TokenKind::End) {
      CoclassMember member;
      member.attributes = ParseAttributes();
      if (!IsWord("interface") && !IsWord("dispinterface")) {
        ErrorHere("'interface'");
        // Recover either passes a ';' or stops at '}' or the end of the text, so this loop cannot
        // stay on the same token.
        Recover();
        continue;
      }
      Advance();
      if (!ExpectName(member.name, member.where, "interface name") || !Expect(";")) {
        Recover();
        continue;
      }
      coclass.interfaces.push_back(std::move(member));
    }
    Expect("}");
    if (Is(";")) Advance();
    ast_.coclasses.push_back(std::move(coclass));
  }

  void ParseLibrary(std::vector<Attribute> attributes) {
    LibraryDecl library;
    library.attributes = std::move(attributes);
    Advance();
    if (!ExpectName(library.name, library.where, "library name") || !Expect("{")) {
      Recover();
      return;
    }
    // Recorded before its contents are read. Declarations inside the block go into the same lists
    // of the tree as those outside, so the tree does not tell which library they stood in.
    ast_.libraries.push_back(std::move(library));
    while (!Is("}") && tok_.kind != TokenKind::End) {
      if (IsWord("importlib")) {
        Advance();
        if (!Expect("(")) {
          Recover();
          continue;
        }
        // The type library's name is checked for its form and then discarded.
        if (tok_.kind == TokenKind::String)
          Advance();
        else
          ErrorHere("type library name in quotes");
        if (!Expect(")") || !Expect(";")) Recover();
        continue;
      }
      ParseItem(true);
    }
    Expect("}");
    if (Is(";")) Advance();
  }

  void ParseTypedef() {
    Advance();
    EnumDecl decl;
    decl.attributes = ParseAttributes();
    decl.where = tok_.where;
    if (!IsWord("enum")) {
      ErrorHere("'enum' (only enumerations may be declared with typedef)");
      Recover();
      return;
    }
    Advance();
    if (tok_.kind == TokenKind::Identifier) Advance();  // the tag name is not used
    if (!Expect("{")) {
      Recover();
      return;
    }
    while (!Is("}") && tok_.kind != TokenKind::End) {
      // Attributes on an enumerator are read for their syntax and dropped.
      ParseAttributes();
      Enumerator e;
      if (!ExpectName(e.name, e.where, "enumerator name")) {
        Recover();
        return;
      }
      if (Is("=")) {
        Advance();
        if (Is("-")) {
          Advance();
          // Unlike attribute arguments, the sign stays in the text, giving "-5" or "-NAME";
          // DeclareEnum splits it off again.
          e.value = "-";
        }
        if (tok_.kind != TokenKind::Number && tok_.kind != TokenKind::Identifier) {
          ErrorHere("enumerator value");
          Recover();
          return;
        }
        e.value += tok_.text;
        Advance();
      }
      decl.enumerators.push_back(std::move(e));
      // After a trailing comma the loop finds '}' and ends, so { A, B, } is accepted.
      if (!Is(",")) break;
      Advance();
    }
    // The enumeration takes the name after the closing brace, and its location is moved there too.
    if (!Expect("}") || !ExpectName(decl.name, decl.where, "enumeration name") || !Expect(";")) {
      Recover();
      return;
    }
    ast_.enums.push_back(std::move(decl));
  }

  void ParseItem(bool inLibrary) {
    if (Is(";")) {
      Advance();
      return;
    }
    // import and typedef are tested before attributes are read, so neither may follow an attribute
    // list; typedef takes its list after the keyword.
    if (IsWord("import")) {
      if (inLibrary) diagnostics_.Error(tok_.where, "import inside a library block");
      ParseImport();
      return;
    }
    if (IsWord("typedef")) {
      ParseTypedef();
      return;
    }
    std::vector<Attribute> attributes = ParseAttributes();
    if (IsWord("interface")) {
      ParseInterface(std::move(attributes));
    } else if (IsWord("coclass")) {
      ParseCoclass(std::move(attributes));
    } else if (IsWord("library")) {
      if (inLibrary) diagnostics_.Error(tok_.where, "library inside a library block");
      ParseLibrary(std::move(attributes));
    } else if (IsWord("cpp_quote") || IsWord("dispinterface") || IsWord("struct") || IsWord("module")) {
      diagnostics_.Error(tok_.where, "'" + tok_.text + "' is not supported");
      Advance();
      Recover();
    } else {
      ErrorHere("'interface', 'coclass', 'library', 'import' or 'typedef'");
      // Steps over the offending token first. At the top level a stray '}' would otherwise stop
      // Recover at once, and Run would meet the same token forever.
      Advance();
      Recover();
    }
  }

  Lexer lexer_;
  Diagnostics& diagnostics_;
  Token tok_;
  FileAst ast_;
};

}  // namespace

// Returns whatever could be parsed, even after errors, so the caller must look at the diagnostics.
// LoadImports drops a tree with errors, while BuildModel goes on to check the main file's.
FileAst Parse(const std::string& path, std::string_view text, Diagnostics& diagnostics) {
  return Parser(path, text, diagnostics).Run();
}

}  // namespace zr::idlc
