// The rules of dialog 811 without its windows.
#include "dictworkbench/conversion/conversion_fields.h"

#include "appframework/ui_texts.h"

// Builds the column items with the blank at index 0, so column n sits at index n, and compares a
// mapping's fields pairwise to find a repeated column.
std::vector<std::u16string> ConversionFieldItems(int columnCount) {
  std::vector<std::u16string> items{u" "};
  for (int column = 1; column <= columnCount; ++column) {
    const std::string number = std::to_string(column);
    items.emplace_back(number.begin(), number.end());
  }
  return items;
}

bool HasSharedColumn(const ColumnMapping& mapping) {
  for (size_t i = 0; i + 1 < mapping.size(); ++i) {
    // A negative value means no column: {2, -1, -1} shares nothing, {2, -1, 2} shares column 2.
    if (mapping[i] < 0) continue;
    for (size_t j = i + 1; j < mapping.size(); ++j)
      if (mapping[j] == mapping[i]) return true;
  }
  return false;
}

std::string SharedColumnText() {
  static constexpr UIText kText{"You cannot assign two fields to the same column when exporting.",
                                "書き出しするとき、同じカラムに２つのフィールドを指定することはできません。",
                                "No puede asignar dos campos a la misma columna al exportar."};
  return kText.Pick();
}
