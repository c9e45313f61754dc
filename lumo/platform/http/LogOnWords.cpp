#include "lumo/platform/http/LogOnWords.h"

#include <strings.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "lumo/platform/http/ReplyReader.h"

namespace lumo {
namespace {

/// Enough for GSSAPI's longest chain of reasons.
constexpr std::size_t kMaxTrouble = 2000;
constexpr std::size_t kMaxMethods = 16;
constexpr std::size_t kMaxMethodName = 32;

/// Beginnings of the remarks that tell why a log-on could not be made.
constexpr std::string_view kTroubles[] = {"gss_", "NTLM handshake", "SPNEGO handshake",
                                          "Connection closure while negotiating"};

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && strncasecmp(text.data(), start.data(), start.size()) == 0;
}

void AddMethod(std::string_view name, std::vector<std::string>& methods) {
  bool const isName = !name.empty() && name.size() <= kMaxMethodName &&
                      name.find_first_of("=\"") == std::string_view::npos;
  if (!isName || methods.size() == kMaxMethods) return;
  if (std::find(methods.begin(), methods.end(), name) == methods.end()) methods.emplace_back(name);
}

/// Where the next comma outside of quotes is, or the end.
std::size_t EndOfPart(std::string_view text) {
  bool isQuoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isQuoted && text[i] == '\\') {
      ++i;
    } else if (text[i] == '"') {
      isQuoted = !isQuoted;
    } else if (text[i] == ',' && !isQuoted) {
      return i;
    }
  }
  return text.size();
}

/// Methods of `Negotiate, Digest realm="r", nonce="n", Basic realm="r"`: the words that begin a
/// part and are not the name of a parameter.
void AddMethods(std::string_view challenges, std::vector<std::string>& methods) {
  while (!challenges.empty()) {
    std::size_t const end = EndOfPart(challenges);
    std::string_view const part = TrimmedHeader(challenges.substr(0, end));
    AddMethod(part.substr(0, part.find_first_of(" \t")), methods);
    challenges.remove_prefix(std::min(end + 1, challenges.size()));
  }
}

/// The word behind `start`.
std::string_view WordAfter(std::string_view text, std::string_view start) {
  text.remove_prefix(start.size());
  return text.substr(0, text.find(' '));
}

/// From "... == 'http://user:password@host:port'". A remark that libcurl cut short has no quote at
/// its end, and perhaps a password there.
void NoteProxy(std::string_view variable, std::string_view remark, HttpReport& report) {
  std::size_t const quote = remark.find('\'');
  if (StartsWith(variable, "no_proxy") || quote == std::string_view::npos) return;
  report.proxyVariable = variable;
  remark.remove_prefix(quote + 1);
  if (remark.empty() || remark.back() != '\'') return;
  remark.remove_suffix(1);
  report.proxy = WithoutUser(remark);
}

}  // namespace

void AddTrouble(std::string_view remark, std::string& trouble) {
  if (trouble.find(remark) != std::string::npos) return;
  if (trouble.size() + remark.size() > kMaxTrouble) return;
  if (!trouble.empty()) trouble += "; ";
  trouble += remark;
}

void NoteOffers(std::string_view header, HttpLogOn& logOn) {
  constexpr std::string_view kServer = "WWW-Authenticate:";
  constexpr std::string_view kProxy = "Proxy-Authenticate:";
  if (StartsWith(header, kServer)) AddMethods(header.substr(kServer.size()), logOn.offered);
  if (StartsWith(header, kProxy)) AddMethods(header.substr(kProxy.size()), logOn.offeredByProxy);
}

void NoteRemark(std::string_view remark, HttpReport& report) {
  constexpr std::string_view kServer = "Server auth using ";
  constexpr std::string_view kProxy = "Proxy auth using ";
  constexpr std::string_view kVariable = "Uses proxy env variable ";
  remark = TrimmedHeader(remark);
  if (StartsWith(remark, kServer)) {
    report.logOn.used = WordAfter(remark, kServer);
  } else if (StartsWith(remark, kProxy)) {
    report.logOn.usedWithProxy = WordAfter(remark, kProxy);
  } else if (StartsWith(remark, kVariable)) {
    NoteProxy(WordAfter(remark, kVariable), remark, report);
  } else if (std::any_of(std::begin(kTroubles), std::end(kTroubles),
                         [&](std::string_view start) { return StartsWith(remark, start); })) {
    AddTrouble(remark, report.logOn.trouble);
  }
}

std::string WithoutUser(std::string_view address) {
  std::size_t const scheme = address.find("://");
  std::size_t const host = scheme == std::string_view::npos ? 0 : scheme + 3;
  std::size_t const user = address.rfind('@');  // the last: a password may hold others, and "/"
  std::string text(address.substr(0, host));
  return text.append(address.substr(user == std::string_view::npos ? host : user + 1));
}

}  // namespace lumo
