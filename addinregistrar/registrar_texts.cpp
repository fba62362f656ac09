// The registrar's Japanese string table.
#include "addinregistrar/registrar_texts.h"

#include <map>

namespace zr::addinregistrar {

// Looks a string id up in a fixed table and returns a copy of its text. The table is a static
// inside the function, so it is built on the first call and only read afterwards.
std::string RegistrarText(int id) {
  // Ids 20037, 20038, 20040 and 20043 carry the same text, so a change of wording has to be made
  // at each of them.
  static const std::map<int, std::string> kTexts = {
      {129, "Plugwarden"},
      {130, "Plugwarden で設定した情報をクリアします。"},
      {131, "Plugwarden20010122"},
      {57346, "Plugwarden"},
      {20001, "動作中のウィンドウを検索できません。"},
      {20008, "アドインの登録に失敗しました。"},
      {20036, "標準ユーザまたは同等以上の権限が必要です。"},
      {20037, "Microsoft Office XP アプリケーションをすべて終了してください。"},
      {20038, "Microsoft Office XP アプリケーションをすべて終了してください。"},
      {20040, "Microsoft Office XP アプリケーションをすべて終了してください。"},
      {20043, "Microsoft Office XP アプリケーションをすべて終了してください。"},
      {20051, "Microsoft Office 2003 アプリケーションをすべて終了してください。"},
      {20052, "Microsoft Office 2003 アプリケーションをすべて終了してください。"},
      {20053, "Microsoft Office 2003 アプリケーションをすべて終了してください。"},
      {20054, "Microsoft Office 2003 アプリケーションをすべて終了してください。"},
      {20101, "Internet Explorerが動作している場合は終了させてください。"},
      {20102, "Microsoft Office2000 アプリケーションをすべて終了してください。"},
      {20103, "Microsoft Office2000 アプリケーションをすべて終了してください。"},
      {20104, "Microsoft Office2000 アプリケーションをすべて終了してください。"},
      {20105, "Microsoft Office2000 アプリケーションをすべて終了してください。"},
  };
  // An unknown id gives an empty string instead of an error.
  auto found = kTexts.find(id);
  return found == kTexts.end() ? std::string() : found->second;
}

}  // namespace zr::addinregistrar
