// What users are told of set-ups that are broken: the right cause, and the right next step. Those
// of the suites with a rig's name run in that rig.
#include "tests/networks/Setups.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

#include "tests/networks/Networks.h"
#include "tests/support/RawServer.h"
#include "tests/support/Session.h"

using lumo::ErrorCode;
using lumo::HintCode;

namespace {

lumo::ConnectOptions AsAnn(std::string const& password, std::string const& domain = "") {
  return OneTry(lumo::Password{"ann", password, domain});
}

lumo::ConnectOptions WithCaFile(std::string const& file) {
  lumo::ConnectOptions options = OneTry();
  options.caFile = file;
  options.origins["ca-file"] = "--ca-file";
  return options;
}
std::string InRig(std::string const& file) { return Told("RIG") + "/" + file; }
lumo::ConnectOptions WithRigsCa() { return WithCaFile(InRig("ca.pem")); }

lumo::ConnectOptions WithCertificate(std::string const& certificate, std::string const& key) {
  lumo::ConnectOptions options = WithRigsCa();
  options.certificateFile = InRig(certificate);
  options.keyFile = InRig(key);
  return options;
}

lumo::ConnectOptions WithProxy(std::string const& proxy, lumo::ConnectOptions options = OneTry()) {
  options.proxy = proxy;
  options.origins["proxy"] = "--proxy";
  return options;
}

std::string Replaced(std::string text, std::string const& from, std::string const& to) {
  return text.replace(text.find(from), from.size(), to);
}

/// An address at which nothing listens any more.
std::string NobodysUrl() { return RawServer(Replies({""})).Url(); }

/// A server that always gives the same reply.
class Answering {
 public:
  explicit Answering(std::string const& status, std::string const& body = "",
                     std::string const& headers = "")
      : m_server(Replies({HttpReply(status, body, headers)})) {}
  std::string Url() const { return m_server.Url(); }

 private:
  RawServer m_server;
};

/// A server of another vendor: it does not know the actions, and describes itself.
void ServeOtherVendor(RawConnection& connection, int /*number*/) {
  for (std::string request; !(request = connection.ReadRequest()).empty();) {
    bool const isDescription = request.compare(0, 22, "GET /Browse.svc?wsdl H") == 0;
    connection.Send(
        isDescription
            ? HttpReply("200 OK", R"(<wsdl:definitions name="Browse" )"
                                  R"(targetNamespace="http://other.test/sl/16/01/Browse"/>)")
            : HttpReply("500 No",
                        Envelope("<s:Fault><faultcode>a:ActionNotSupported</faultcode>"
                                 "<faultstring>The message with Action '...' cannot be processed"
                                 "</faultstring></s:Fault>")));
  }
}

void SayNothing(RawConnection& connection, int /*number*/) { connection.WaitForClose(); }

/// What a port for https says to who speaks http: an alert of TLS.
void SpeakTls(RawConnection& connection, int /*number*/) {
  connection.ReadRequest();
  connection.Send(std::string("\x15\x03\x03\x00\x02\x02\x46", 7));
}

lumo::ConnectOptions Impatient() {
  lumo::ConnectOptions options = OneTry();
  options.stall = std::chrono::seconds(1);
  return options;
}

constexpr char kFar[] = "http://server.example.com";

}  // namespace

TEST(Setups, OnTheWayAreToldByCauseAndNextStep) {
  RawServer const silent(SayNothing);
  RawServer const secure(SpeakTls);
  Answering const proxy("407 No", "", "Proxy-Authenticate: Basic realm=\"p\"\r\n");
  Answering const plain("400 No", "The plain HTTP request was sent to HTTPS port");
  Answering const bare("400 No", "No required SSL certificate was sent");
  CheckAll({
      {"unknown name", "http://nowhere.invalid", OneTry(), ErrorCode::NameResolution,
       HintCode::CheckName, "name", "nowhere.invalid", "Check the name nowhere.invalid"},
      {"refused", NobodysUrl(), OneTry(), ErrorCode::Connection, HintCode::CheckConnection,
       "connection", "Failed to connect", "Check host and port"},
      {"http to an https port", plain.Url(), OneTry(), ErrorCode::Tls, HintCode::UseHttps, "TLS",
       "wants https", "https:// into --url"},
      {"http to an https port that answers in TLS", secure.Url(), OneTry(),
       ErrorCode::NotUnderstood, HintCode::UseHttps, "Browse", "HTTP/0.9", "https:// into --url"},
      {"client certificate wanted in a reply", bare.Url(), OneTry(), ErrorCode::Tls,
       HintCode::GiveCertificate, "TLS", "client's certificate", "--certificate"},
      {"a server that stalls", silent.Url(), Impatient(), ErrorCode::Timeout, HintCode::WaitLonger,
       "Browse", "sent nothing for too long", "said nothing for 1 s"},
      {"proxy of the environment down",
       kFar,
       OneTry(),
       ErrorCode::Proxy,
       HintCode::CheckProxy,
       "proxy",
       "http://127.0.0.1:9 (http_proxy)",
       "Correct http_proxy",
       {{"http_proxy", "http://ann:wr0ng-s3cret@127.0.0.1:9"}}},
      {"proxy down", kFar, WithProxy("http://127.0.0.1:9"), ErrorCode::Proxy, HintCode::CheckProxy,
       "proxy", "http://127.0.0.1:9 (--proxy)", "Correct --proxy"},
      {"proxy that wants a log-on", kFar, WithProxy(proxy.Url()), ErrorCode::Unauthenticated,
       HintCode::LogOnToProxy, "proxy", "407", "--proxy-user"},
  });
}

TEST(Setups, OfServersAreToldByCauseAndNextStep) {
  Answering const logOnPage("302 Found", "", "Location: https://log.on/page?token=s3cret\r\n");
  Answering const toHttps("301 Moved", "", "Location: https://127.0.0.1/\r\n");
  Answering const html("200 OK", "<!DOCTYPE html><html><body>Hello</body></html>");
  Answering const nothing("404 No");
  Answering const busy("503 Busy");
  Answering const small("413 Large");
  Answering const forbidden("403 No");
  RawServer const other(ServeOtherVendor);
  CheckAll({
      {"redirect to a log-on page", logOnPage.Url(), OneTry(), ErrorCode::NotUnderstood,
       HintCode::FollowRedirect, "Browse", "sends its callers to https://log.on/page (status 302)",
       "https://log.on/page. Ask for the address"},
      {"redirect to https", toHttps.Url(), OneTry(), ErrorCode::Tls, HintCode::UseHttps, "TLS",
       "301", "https:// into --url"},
      {"page in 200", html.Url(), OneTry(), ErrorCode::NotUnderstood, HintCode::CheckAddress,
       "Browse", "<!DOCTYPE html>", "check the path"},
      {"wrong path", nothing.Url(), OneTry(), ErrorCode::NotUnderstood, HintCode::CheckAddress,
       "Browse", "404", "check the path"},
      {"503", busy.Url(), OneTry(), ErrorCode::Unavailable, HintCode::TryLater, "Browse",
       "not available now", "Try again in a while"},
      {"413", small.Url(), OneTry(), ErrorCode::ServerFault, HintCode::SendLess, "Browse",
       "too large", "--chunk"},
      {"no rights", forbidden.Url(), OneTry(), ErrorCode::PermissionDenied, HintCode::AskForRights,
       "log-on", "403", "Ask for the right"},
      {"other vendor", other.Url(), OneTry(), ErrorCode::ServerFault, HintCode::CheckNamespace,
       "namespace", "cannot be processed", "--namespace http://other.test/sl/"},
  });
}

TEST(Setups, OfLogOnAreToldByCauseAndNextStep) {
  Answering const ticketOnly("401 No", "", "WWW-Authenticate: Negotiate\r\n");
  Answering const basic("401 No", "", "WWW-Authenticate: Basic realm=\"r\"\r\n");
  CheckAll({
      {"log-on wanted", ticketOnly.Url(), OneTry(), ErrorCode::Unauthenticated, HintCode::LogOn,
       "log-on", "offers Negotiate", "kinit, then --ticket."},
      {"password where a ticket is wanted", ticketOnly.Url(), AsAnn(kWrongPassword),
       ErrorCode::Unauthenticated, HintCode::LogOn, "log-on", "offers Negotiate", "--ticket"},
      {"ticket where a password is wanted", basic.Url(), OneTry(lumo::Ticket{}),
       ErrorCode::Unauthenticated, HintCode::LogOn, "log-on", "offers Basic", "--user"},
      {"wrong password", basic.Url(), AsAnn(kWrongPassword), ErrorCode::Unauthenticated,
       HintCode::CheckPassword, "log-on", "\"ann\" by Basic", "password of ann"},
  });
}

TEST(TlsSetups, AreToldByCauseAndNextStep) {
  std::string const url = Told("LUMO_URL");
  std::string const far = Told("RIG_FAR_URL");
  std::string const clientUrl = Told("RIG_CLIENT_URL");
  std::string const proxy = "http://ann:" + RigPassword() + "@" + Told("RIG_PROXY");
  std::string const otherCa = InRig("client.pem");
  std::string const wrongPort = Replaced(far, far.substr(far.rfind(':')), ":9");
  CheckAll({
      {"private authority", url, OneTry(), ErrorCode::Tls, HintCode::TrustAuthority, "TLS",
       "unable to get local issuer", "authority with --ca-file"},
      {"CA file missing", url, WithCaFile("/nowhere/ca.pem"), ErrorCode::Tls, HintCode::CheckFile,
       "TLS", "/nowhere/ca.pem (chosen by --ca-file)", "/nowhere/ca.pem (--ca-file)"},
      {"certificate expired", Told("RIG_EXPIRED_URL"), WithRigsCa(), ErrorCode::Tls,
       HintCode::RenewCertificate, "TLS", "has expired", "renew"},
      {"certificate for another host", Told("RIG_WRONG_HOST_URL"), WithRigsCa(), ErrorCode::Tls,
       HintCode::CheckHost, "TLS", "no alternative certificate", "names in the certificate"},
      {"SSL_CERT_FILE without the authority",
       url,
       OneTry(),
       ErrorCode::Tls,
       HintCode::TrustAuthority,
       "TLS",
       otherCa + " is trusted, chosen by SSL_CERT_FILE",
       otherCa + " (SSL_CERT_FILE)",
       {{"SSL_CERT_FILE", otherCa}}},
      {"CURL_CA_BUNDLE missing",
       url,
       OneTry(),
       ErrorCode::Tls,
       HintCode::CheckFile,
       "TLS",
       "/nowhere/bundle.pem",
       "/nowhere/bundle.pem (CURL_CA_BUNDLE)",
       {{"CURL_CA_BUNDLE", "/nowhere/bundle.pem"}}},
      {"client certificate wanted", clientUrl, WithRigsCa(), ErrorCode::Tls,
       HintCode::GiveCertificate, "TLS", "alert", "--certificate and its key"},
      {"client certificate missing", clientUrl, WithCertificate("nothing.pem", "client.key"),
       ErrorCode::Tls, HintCode::CheckFile, "TLS", "/nothing.pem", "/nothing.pem"},
      {"key of another certificate", clientUrl, WithCertificate("client.pem", "web.key"),
       ErrorCode::Tls, HintCode::CheckFile, "TLS", "/web.key", "/web.key"},
      {"https to an http port", Replaced(Told("RIG_PLAIN_URL"), "http", "https"), OneTry(),
       ErrorCode::Tls, HintCode::UseHttp, "TLS", "wrong version number", "http://"},
      {"http to an https port", Replaced(url, "https", "http"), OneTry(), ErrorCode::Tls,
       HintCode::UseHttps, "TLS", "wants https", "https:// into --url"},
      {"tunnel without a log-on", far, WithProxy("http://" + Told("RIG_PROXY"), WithRigsCa()),
       ErrorCode::Unauthenticated, HintCode::LogOnToProxy, "proxy", "407", "--proxy-user"},
      {"tunnel that is forbidden", wrongPort, WithProxy(proxy, WithRigsCa()), ErrorCode::Proxy,
       HintCode::AskProxy, "proxy", "response 403", "calls to server.example.com through"},
      {"proxy that nobody knows", far, WithProxy("http://nowhere.invalid:9", WithRigsCa()),
       ErrorCode::Proxy, HintCode::CheckProxy, "proxy", "nowhere.invalid", "Correct --proxy"},
      {"proxy that is not one", far, WithProxy(Told("RIG_PLAIN_URL"), WithRigsCa()),
       ErrorCode::Proxy, HintCode::CheckProxy, "proxy", "response 400", "Correct --proxy"},
  });
}

TEST(TlsSetups, ThatAreRightAreFineFromEndToEnd) {
  for (char const* const variable : {"SSL_CERT_FILE", "CURL_CA_BUNDLE"}) {
    setenv(variable, InRig("ca.pem").c_str(), 1);
    std::string stages;
    auto const note = [&](lumo::Finding const& finding) { stages += finding.stage + ' '; };
    lumo::Diagnosis const diagnosis = lumo::Diagnose(Told("LUMO_URL"), OneTry(), note);
    unsetenv(variable);
    EXPECT_FALSE(diagnosis.fault.has_value());
    EXPECT_EQ(
        stages,
        "settings name connection TLS clock log-on namespace version Browse Search DataExport "
        "DataImport EngineeringData ");
    lumo::Finding const& tls = diagnosis.findings.at(3);
    EXPECT_EQ(tls.state, lumo::Finding::State::Doubtful) << "it ends tomorrow";
    EXPECT_THAT(tls.text, testing::HasSubstr("CN = Private authority"));
    EXPECT_THAT(tls.text, testing::HasSubstr("DNS:localhost"));
  }
}

TEST(KerberosSetups, AreToldByCauseAndNextStep) {
  std::string const url = Told("LUMO_URL");
  lumo::ConnectOptions const ticket = OneTry(lumo::Ticket{});
  std::map<std::string, std::string> const none = {{"KRB5CCNAME", "FILE:/nowhere"}};
  std::map<std::string, std::string> const expired = {{"KRB5CCNAME", Told("RIG_EXPIRED_TICKET")}};
  std::map<std::string, std::string> const noRealm = {{"KRB5CCNAME", "FILE:" + InRig("fresh")},
                                                      {"KRB5_CONFIG", InRig("no-realm.conf")}};
  lumo::ConnectOptions otherVendor = ticket;
  otherVendor.vendorNamespace = "http://other.test/sl/";
  CheckAll({
      {"no ticket", url, ticket, ErrorCode::Unauthenticated, HintCode::GetTicket, "log-on",
       "No credentials were supplied", "kinit", none},
      {"ticket expired", url, ticket, ErrorCode::Unauthenticated, HintCode::GetTicket, "log-on",
       "Ticket expired", "kinit", expired},
      {"wrong name", Replaced(url, "localhost", "127.0.0.1"), ticket, ErrorCode::Unauthenticated,
       HintCode::CheckServerName, "log-on", "not found in Kerberos database",
       "no service at 127.0.0.1"},
      {"no realm", url, ticket, ErrorCode::Unauthenticated, HintCode::CheckRealm, "log-on",
       "Cannot find KDC for realm", "krb5.conf", noRealm},
      {"wrong password", Told("RIG_EITHER_URL"), AsAnn(kWrongPassword), ErrorCode::Unauthenticated,
       HintCode::CheckPassword, "log-on", "by Basic", "password of ann"},
      {"other vendor", url, otherVendor, ErrorCode::ServerFault, HintCode::CheckNamespace,
       "namespace", "Action", "--namespace http"},
  });
}

// Runs with a clock that is 20 minutes fast.
TEST(KerberosClockOffSetups, AreToldByCauseAndNextStep) {
  CheckAll({{"clock off", Told("LUMO_URL"), OneTry(lumo::Ticket{}), ErrorCode::Unauthenticated,
             HintCode::SetClock, "log-on", "Clock skew too great", "s fast"}});
}

TEST(NtlmSetups, AreToldByCauseAndNextStep) {
  std::string const url = Told("LUMO_URL");
  std::string const euro = LinesWith("", "euro").at(0);
  CheckAll({
      {"wrong password", url, AsAnn(kWrongPassword, "WORK"), ErrorCode::Unauthenticated,
       HintCode::CheckPassword, "log-on", "by NTLM", "password of ann"},
      {"password outside Latin-1", url, OneTry(lumo::Password{"eva", euro, "WORK"}),
       ErrorCode::Unauthenticated, HintCode::AvoidNtlm, "log-on", "outside Latin-1",
       "change the password of eva"},
  });
}
