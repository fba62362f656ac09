// The texts and the layout of the error pages.
#include "webproxy/error_pages.h"

#include "client/text_utils.h"
#include "webproxy/proxy_errors.h"
#include "webproxy/proxy_strings.h"
#include "webproxy/socket_writer.h"
#include "webproxy/url_fetcher.h"

namespace {

// One text in each language, UTF-8.
struct Texts {
  const char* english;
  const char* japanese;
  const char* spanish;
  // Language 0 gives English and 1 Japanese; every other number, negative ones included, falls
  // through to Spanish, so no value leaves the caller without a text.
  const char* Pick(int language) const { return language == 0 ? english : language == 1 ? japanese : spanish; }
};

// The texts in these tables are HTML fragments, not plain text: Layout and BuildErrorPage insert
// them unescaped, so entities and tags such as "&nbsp;" and "<br>" work, and a literal '<' or '&'
// in a new text has to be written as an entity.
const Texts kHeading = {"Zorvander Pagewright Error:", "Zorvander Pagewright エラー：",
                        "Error de Zorvander Pagewright:"};
const Texts kTimedOutTitle = {"Connection Timed Out", "接続タイムアウト", "Agotado el tiempo de conexión"};
const Texts kTimedOutSummary = {"Connection timed out", "接続タイムアウト", "Agotado el tiempo de conexión"};
const Texts kTimedOutLead = {
    "The web server specified in your URL could not be contacted.&nbsp; Please check<br>\r\nyour URL or try your "
    "request again.",
    "ＵＲＬ指定されたアドレスに接続できません。ＵＲＬをもう一度確認してください。",
    "El servidor web especificado en su URL no se pudo contactar.&nbsp; Verifique<br>\r\nsu URL o intente su "
    "solicitud de nuevo."};
const Texts kTimedOutCauses = {
    "This error could have been caused by:", "このエラーの原因として、以下のような理由が考えられます：",
    "Este error pudo haber sido causado por:"};
// BuildErrorPage turns each entry into one list item and loops over the whole array, so an entry
// added here appears without further changes.
const Texts kTimedOutItems[] = {
    {"Bad / misspelled URL", "正しくないＵＲＬを指定", "Una URL equivocada / mal escrita"},
    {"Following an invalid link", "有効でないリンクをたどった", "Seguir un enlace inválido"},
    {"Your network connection and/or transient conditions on the Internet",
     "ネットワーク接続、あるいはインターネット通信上の問題",
     "Su conexión a la red y/o condiciones transitorias en Internet"},
    {"Load conditions on the web server.", "ウェブサーバーのロード・エラー",
     "Condiciones de carga en el servidor web."},
};
const Texts kUnknownTitle = {"Unknown Error", "詳細不明エラー", "Error desconocido"};
const Texts kUnknownSummary = {"Unknown error trying to complete that request",
                               "リクエスト処理中に詳細不明エラーが発生しました。",
                               "Error desconocido tratando de terminar esa solicitud"};
const Texts kUnknownLead = {"Zorvander Pagewright was unable to respond to your request.",
                            "Zorvander Pagewright はリクエストに対処できませんでした。",
                            "Zorvander Pagewright no pudo responder a su solicitud."};
// Serves as both the English and the Spanish entry of kCacheDetail, so a Spanish page shows its
// title, heading and summary in Spanish but this detail in English.
const char* const kCacheDetailEnglish =
    "The page specified by the CLSID is no longer in the cache. Perhaps you've stopped and restarted 'Zorvander "
    "Pagewright'? Try retranslating the original page.";
const Texts kCacheDetail = {
    kCacheDetailEnglish,
    "CLSID で指定されたページがすでにキャッシュから削除されています。Zorvander Pagewright "
    "を中断して、再開したような場合に起こりやすいエラーです。原文ページを翻訳しなおしてみてください。",
    kCacheDetailEnglish};
const Texts kEngineDetail = {
    "The translation engine produced an error:", "翻訳エンジンに詳細不明エラーが発生しました：",
    "La máquina de traducción generó un error:"};
const Texts kGenericDetail = {
    "If this problem persists, please consult the online documentation, or contact Zorvander.",
    "この問題が発生し続ける場合は、オンラインヘルプを参照するか、または Zorvander までお問い合わせください。",
    "Si este problema persiste, consulte la documentación en línea o contacte a Zorvander."};
// Used twice on the same page, as the red summary and as the lead sentence below it.
const Texts kStartFailed = {"Failed to start the Translation Engine", "翻訳エンジンを起動できませんでした。",
                            "No se pudo iniciar la Máquina de traducción"};
// The English text equals that of kGenericDetail; the Japanese and Spanish ones are worded
// differently, so the two tables cannot simply be merged.
const Texts kStartFailedDetail = {
    "If this problem persists, please consult the online documentation, or contact Zorvander.",
    "この問題が発生し続ける場合は、オンラインヘルプで調べるか、あるいは Zorvander までお問い合わせください。",
    "Si este problema persiste, consulte su documentación en línea o contacte a Zorvander."};

// Builds the frame common to all error pages: heading, red summary in a bordered table, rule, then
// lead and detail in a second table. Nothing is escaped here, so a caller passing text from
// outside the tables must escape it first. The detail follows an open "<p>" inside a table cell
// and may itself hold lists or tables, provided they are closed.
std::string Layout(int language, const char* title, const char* summary, const char* lead, const std::string& detail) {
  std::string page;
  page += "<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML//EN\">\r\n";
  page += "<html>\r\n<head>\r\n";
  // Names the same charset as the Content-Type header of SendErrorPage; both have to agree with
  // the UTF-8 bytes of the text tables.
  page += "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n";
  // The explicit std::string is needed because two character pointers cannot be joined with '+'.
  page += std::string("<title>") + title + "</title>\r\n</head>\r\n";
  page += "<body bgcolor=\"#BEBEBE\">\r\n";
  page += std::string("<h2>") + kHeading.Pick(language) + "</h2>\r\n";
  page += "<div align=\"center\"><center>\r\n<table border=\"1\" width=\"90%\">\r\n<tr>\r\n";
  page += std::string("<td bgcolor=\"#FFFFFF\"><font color=\"#FF0000\"><strong>") + summary +
          "</strong></font></td>\r\n</tr>\r\n</table>\r\n</center></div>\r\n";
  page += "<hr size=\"6\" width=\"90%\">\r\n";
  page += "<div align=\"center\"><center>\r\n<table border=\"0\" width=\"90%\">\r\n<tr>\r\n<td>";
  page += std::string("<em>") + lead + "</em>\r\n<p>";
  page += detail;
  page += "</td>\r\n</tr>\r\n</table>\r\n</center></div>\r\n</body>\r\n</html>\r\n";
  return page;
}

}  // namespace

// Picks the texts for one kind of page and hands them to Layout. Only the engine error page reads
// engineText. Cases other than the time-out share the "Unknown Error" title and differ in summary,
// lead or detail.
std::string BuildErrorPage(ErrorPage page, int language, const std::u16string& engineText) {
  switch (page) {
    case ErrorPage::kConnectionTimedOut: {
      std::string detail = std::string("<em>") + kTimedOutCauses.Pick(language) + "</em>\r\n<ul>\r\n";
      for (const Texts& item : kTimedOutItems)
        detail += std::string("<li><em>") + item.Pick(language) + "</em></li>\r\n";
      detail += "</ul>\r\n";
      return Layout(language, kTimedOutTitle.Pick(language), kTimedOutSummary.Pick(language),
                    kTimedOutLead.Pick(language), detail);
    }
    case ErrorPage::kNotInPageCache:
      return Layout(language, kUnknownTitle.Pick(language), kUnknownSummary.Pick(language), kUnknownLead.Pick(language),
                    std::string("\t\t") + kCacheDetail.Pick(language));
    case ErrorPage::kEngineError: {
      // 65001 is the Windows code page number of UTF-8, the charset the page declares. The
      // engine's message is the one part that does not come from the fixed tables, so it is
      // escaped: a '<' in it must show as a character and not start a tag.
      std::string detail = std::string("\t\t") + kEngineDetail.Pick(language) +
                           "\r\n<table border=\"0\" width=\"80%\">\r\n<tr>\r\n<td>" +
                           EscapeHtml(MultiByteFromWide(engineText, 65001)) + "</td>\r\n</tr>\r\n</table>\r\n";
      return Layout(language, kUnknownTitle.Pick(language), kUnknownSummary.Pick(language), kUnknownLead.Pick(language),
                    detail);
    }
    case ErrorPage::kEngineStartFailed:
      return Layout(language, kUnknownTitle.Pick(language), kStartFailed.Pick(language), kStartFailed.Pick(language),
                    std::string("\t\t") + kStartFailedDetail.Pick(language));
    // Leaves the switch for the return below, which also serves a value outside the enumeration,
    // so a page is returned in every case.
    case ErrorPage::kGeneric: break;
  }
  return Layout(language, kUnknownTitle.Pick(language), kUnknownSummary.Pick(language), kUnknownLead.Pick(language),
                std::string("\t\t") + kGenericDetail.Pick(language));
}

// Rethrows the stored exception so that the catch clauses can sort it by type. They are tried from
// top to bottom, so a clause for a derived class has to stand before one for its base. The pointer
// must hold an exception, since rethrowing a null one is undefined. Each status is a string
// literal, so the pointer in the answer stays valid after the return.
ErrorAnswer ErrorAnswerFor(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const SimpleURLFetcher::ConnectException& e) {
    // Both outcomes show the same page; only the status line tells a time-out (504) from another
    // connection failure (502).
    return {ErrorPage::kConnectionTimedOut, e.TimedOut() ? "504 Gateway Timeout" : "502 Bad Gateway", u""};
  } catch (const CannotStartEngineException&) {
    return {ErrorPage::kEngineStartFailed, "502 Bad Gateway", u""};
  } catch (const SimpleURLFetcher::CLSIDNoLongerInCache&) {
    return {ErrorPage::kNotInPageCache, "404 Not Found", u""};
  } catch (const ExceptionFromEngine& e) {
    // The text goes into the answer's own string, so it can still be used once the exception is
    // gone.
    return {ErrorPage::kEngineError, "502 Bad Gateway", e.Text()};
  } catch (const RequestRefused&) {
    // This and the next three clauses share the generic page, so the browser learns the kind of
    // refusal from the status line alone.
    return {ErrorPage::kGeneric, "403 Forbidden", u""};
  } catch (const BadRequest&) {
    return {ErrorPage::kGeneric, "400 Bad Request", u""};
  } catch (const MessageTooLarge&) {
    return {ErrorPage::kGeneric, "400 Bad Request", u""};
  } catch (const HeaderLineTooLong&) {
    return {ErrorPage::kGeneric, "400 Bad Request", u""};
  } catch (...) {
    // Also takes thrown values that are not exception classes, such as the 32-bit integer thrown
    // for a failing HRESULT.
    return {ErrorPage::kGeneric, "500 Internal Server Error", u""};
  }
}

// Writes status line, one header, blank line and page, then shuts the stream down. No
// Content-Length is sent, so under HTTP/1.0 the end of the connection is what tells the browser
// that the page is complete; the stream cannot carry another answer afterwards.
void SendErrorPage(zr::net::TcpStream& stream, const std::string& page, const char* status) {
  try {
    // Declared inside the try block, so the writer is destroyed before either Shutdown call runs.
    BufferedWriteSocketWrapper writer(stream);
    writer.Write(std::string("HTTP/1.0 ") + status + "\r\n");
    writer.WriteHeader("content-type", "text/html; charset=UTF-8");
    writer.Write("\r\n");
    writer.Write(page);
    // Buffered bytes have to leave before the shutdown below, and flushing inside the try block
    // lets a failure here reach the handler.
    writer.Flush();
  } catch (...) {
    // The stream is shut down first and the failure then passed on, so the caller need not do the
    // shutdown itself.
    stream.Shutdown();
    throw;
  }
  stream.Shutdown();
}
