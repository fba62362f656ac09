// The two tables of semantic-atom display names: the engine's fine atoms and the coarse
// categories of its technical dictionaries. The texts are UTF-8 so that the Spanish letters and
// the Japanese ones survive whatever the locale.
#include "dictworkbench/semantic_categories.h"

#include <span>
#include <string_view>

#include "appframework/ui_texts.h"
#include "client/ui_language.h"
#include "platform/kernel/code_pages.h"

namespace {

// Turns a semantic atom's key into the text shown for it. Two constant tables pair each key with
// an English, a Japanese and a Spanish text; the look-up goes through the fine atoms, then the
// coarse categories, and converts the text it finds from UTF-8 to UTF-16. The form without a
// language asks for the current one and passes it on. Nothing is stored between calls, and the
// keys are views of string literals, which live as long as the program.
struct CategoryName {
  std::u16string_view key;
  UIText text;
};

// The key is matched and the text is shown, so a text can be reworded freely, while a changed key
// makes its atom show up raw. The keys here are lower case, some with underscores.
constexpr CategoryName kFineAtoms[] = {
    {u"entity", {"entity", "具体物", "entidad"}},
    {u"human", {"human", "人間", "humano"}},
    {u"personname", {"person's name", "人名", "nombre de persona"}},
    {u"animate", {"animate", "動物", "animado"}},
    {u"organization", {"organization", "組織", "organización"}},
    {u"business", {"business", "企業", "negocio"}},
    {u"plant", {"plant", "植物", "planta"}},
    {u"inanimate", {"inanimate", "無生物", "inanimado"}},
    {u"natural_object", {"natural object", "自然物", "objeto natural"}},
    {u"artifact", {"artifact", "人工物", "artefacto"}},
    {u"document", {"document", "書類", "documento"}},
    {u"vehicle", {"vehicle", "乗り物", "vehículo"}},
    {u"food", {"food", "食物", "alimento"}},
    {u"substance", {"substance", "物質", "sustancia"}},
    {u"place", {"place", "場所", "lugar"}},
    {u"possession", {"money, asset", "金銭・資産", "dinero, activo"}},
    {u"abstract", {"abstract", "抽象物", "abstracto"}},
    {u"action", {"action", "動作・行動", "acción"}},
    {u"nat_phenom", {"nat phenom", "自然現象", "fenómen nat"}},
    {u"state", {"state", "状態", "estado"}},
    {u"cognition", {"cognition", "認知作用", "cognición"}},
    {u"mental_object", {"mental object", "精神作用", "objeto mental"}},
    {u"communication", {"communication", "伝達", "comunicación"}},
    {u"statement", {"statement", "言明", "afirmación"}},
    {u"language", {"language", "言語", "idioma"}},
    {u"time", {"time", "時間", "tiempo"}},
    {u"quantity", {"quantity", "数量", "cantidad"}},
    // A thing with a will, which is what the engine's atom means.
    {u"animal", {"animal", "有意志物", "animal"}},
    {u"product", {"product", "製品", "producto"}},
};

// Each key equals its English text, so in English the look-up gives the key back. Some keys differ
// from a fine atom by case alone, which is why the comparison must respect case: in Japanese
// "action" gives 動作・行動 but "Action" gives 行為.
constexpr CategoryName kCoarseCategories[] = {
    {u"People, organization", {"People, organization", "人・組織", "Personas, organización"}},
    {u"flora and fauna", {"flora and fauna", "動植物", "flora y fauna"}},
    {u"Parts", {"Parts", "部品", "Partes"}},
    {u"Tools", {"Tools", "道具", "Herramientas"}},
    {u"Vehicle", {"Vehicle", "乗り物", "Vehículo"}},
    {u"Documents", {"Documents", "書類", "Documentos"}},
    {u"Materials", {"Materials", "材料", "Materiales"}},
    {u"Financial", {"Financial", "金銭", "Financiero"}},
    {u"Occurrence", {"Occurrence", "発生物", "Incidencia"}},
    {u"Phenomenon", {"Phenomenon", "現象", "Fenómeno"}},
    {u"Action", {"Action", "行為", "Acción"}},
    {u"Unit", {"Unit", "単位", "Unidad"}},
    {u"Attribute", {"Attribute", "性質", "Atributo"}},
    {u"Idea, concept", {"Idea, concept", "知的産物", "Idea, concepto"}},
    {u"Time", {"Time", "時間", "Tiempo"}},
    {u"Place name", {"Place name", "地名", "Nombre de lugar"}},
    {u"Location", {"Location", "場所", "Ubicación"}},
    {u"Event", {"Event", "イベント", "Evento"}},
    {u"Food", {"Food", "食物", "Alimento"}},
};

}  // namespace

std::u16string SemanticCategoryDisplayName(const std::u16string& atom, int uiLanguage) {
  // The spans give the two arrays, 29 and 19 rows long, one common type so that a single loop
  // serves both. A key added to both tables would take its text from the fine atoms.
  for (std::span<const CategoryName> table :
       {std::span<const CategoryName>(kFineAtoms), std::span<const CategoryName>(kCoarseCategories)}) {
    for (const CategoryName& row : table)
      if (row.key == atom)
        return zr::Utf8ToUtf16(PickByUILanguage(uiLanguage, row.text.english, row.text.japanese, row.text.spanish));
  }
  // An atom without a row shows its own key rather than a blank.
  return atom;
}

// The language is asked for at each call, so texts fetched earlier must be fetched again after a
// change of language.
std::u16string SemanticCategoryDisplayName(const std::u16string& atom) {
  return SemanticCategoryDisplayName(atom, CurrentUILanguage());
}
