#include <gmock/gmock.h>
#include <pthread.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/RawServer.h"
#include "tests/support/Session.h"

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::MatchesRegex;
using testing::Not;
using testing::Pair;
using testing::SizeIs;

namespace {

/// The request's envelope around header and body, as the bytes have it behind the declaration.
std::string Sent(std::string const& header, std::string const& body) {
  std::string const base = LumoSession::GetVendorNamespaceBase();
  return "<soapenv:Envelope xmlns:zbt=\"" + base +
         "16/01/ZorandBaseTypes\" xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:header=\"" +
         base + "headers\" xmlns:brow=\"" + base + "16/01/Browse\">" + header + body +
         "</soapenv:Envelope>";
}

std::string const kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
std::string const kTablesSent =
    Sent("<soapenv:Header/>",
         "<soapenv:Body><brow:GetTables><brow:dbKey>K</brow:dbKey></brow:GetTables>"
         "</soapenv:Body>");

std::string BodyOf(std::string const& request) {
  return request.substr(request.find("\r\n\r\n") + 4);
}

/// Asks the server for tables and returns what the response then says.
SmartPtr<ServiceLayerResponse> AskForTables(LumoServiceLayerServices& services,
                                            GetTablesResponse* response) {
  services.GetBrowseService()->GetGetTablesImpl()->RequestTables(TablesOf("K"), response);
  return response->GetServiceLayerResponse();
}

}  // namespace

TEST(Call, SendsExactlyThisRequest) {
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  auto const services = Connect(server.Url() + "/below///");
  services->GetSession()->SetApplicationName("Li\r\nne\n");
  GetTablesResponse response;
  AskForTables(*services, &response);
  std::string const body = kDeclaration + kTablesSent;
  EXPECT_THAT(server.Requests(),
              ElementsAre("POST /below/Browse.svc HTTP/1.1\r\nHost: 127.0.0.1:" +
                          std::to_string(server.Port()) +
                          "\r\nAccept: text/xml\r\nConnection: keep-alive\r\n"
                          "Content-Type: text/xml;charset=UTF-8\r\nSOAPAction: " +
                          LumoSession::GetVendorNamespaceBase() +
                          "16/01/Browse/GetTablesRequest\r\nX-Zorand-ApplicationName: Line\r\n"
                          "Content-Length: " +
                          std::to_string(body.size()) + "\r\n\r\n" + body));
  EXPECT_EQ(response.GetServiceLayerResponse()->GetRequestMessage(), kTablesSent);
  EXPECT_EQ(response.GetServiceLayerResponse()->GetResponseMessage(), kTablesReply);
  EXPECT_EQ(response.GetServiceLayerResponse()->GetOperationName(), "GetTables");
  EXPECT_THAT(response.GetServiceLayerResponse()->GetExchange()->AccessResponseHeaders(),
              Contains(Pair("Content-Type", "text/xml; charset=utf-8")));
  EXPECT_EQ(services->GetSession()->GetUrl().back(), L'/');
}

TEST(Call, CopiesHeaderValuesWhenTheServicesAreMade) {
  RawServer const server(Replies({HttpReply("200 OK", Envelope(""))}));
  auto const session = LumoSession::CreateOne(server.Url(), nullptr);
  session->SetActAsReadUser(HeaderVals::True);
  session->SetApplicationName("A&B");
  LumoServiceLayerServices const services(session);
  session->SetApplicationName("later");
  session->SetActAsReadUser(HeaderVals::False);
  GetDatabasesResponse response;
  services.GetBrowseService()->GetGetDatabaseImpl()->GetDatabases(&response);
  ASSERT_THAT(server.Requests(), SizeIs(1));
  EXPECT_THAT(server.Requests()[0], HasSubstr("X-Zorand-ApplicationName: later\r\n"));
  EXPECT_EQ(BodyOf(server.Requests()[0]),
            kDeclaration + Sent("<soapenv:Header><header:actAsReadUser/><header:applicationName>"
                                "A&amp;B</header:applicationName></soapenv:Header>",
                                "<soapenv:Body/>"));
}

TEST(Call, LogsItsTimingInSixDecimals) {
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  KeepingLogger logger;
  GetTablesResponse response;
  AskForTables(*Connect(server.Url(), &logger), &response);
  ASSERT_THAT(logger.Lines(), SizeIs(1));
  EXPECT_EQ(logger.Lines()[0].first, 3);
  EXPECT_THAT(logger.Lines()[0].second,
              MatchesRegex("GetTables: Call took a total time [0-9]+\\.[0-9]{6}s, with a "
                           "[0-9]+\\.[0-9]{6}s spent in Lumo:ServiceLayer\\."));
}

TEST(Call, RefusesANullRequestAndSendsForANullResponse) {
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  KeepingLogger logger;
  auto const services = Connect(server.Url(), &logger);
  GetTablesResponse response;
  services->GetBrowseService()->GetGetTablesImpl()->RequestTables(nullptr, &response);
  EXPECT_EQ(response.GetServiceLayerResponse(), nullptr);
  EXPECT_THAT(server.Requests(), IsEmpty());
  ASSERT_THAT(logger.Lines(), SizeIs(1));

  services->GetBrowseService()->GetGetTablesImpl()->RequestTables(TablesOf("K"), nullptr);
  services->GetBrowseService()->GetGetDatabaseImpl()->GetDatabases(nullptr);
  EXPECT_THAT(server.Requests(), SizeIs(2));
  EXPECT_THAT(logger.Errors(), ElementsAre("GetTables: Request cannot be NULL.",
                                           "GetTables: Response cannot be NULL.",
                                           "GetDatabases: Response cannot be NULL."));
  ASSERT_THAT(logger.Lines(), SizeIs(5));
  EXPECT_EQ(logger.Lines()[2].first, 3);
  EXPECT_EQ(logger.Lines()[4].first, 3);
}

TEST(Call, KeepsOldContentsOnFailureAndReplacesThemOnSuccess) {
  RawServer const server(
      Replies({HttpReply("200 OK", kTablesReply), HttpReply("502 Bad", "<x/>"),
               HttpReply("200 OK", Envelope("<other/>")), HttpReply("200 OK", kTablesReply)}));
  auto const services = Connect(server.Url());
  GetTablesResponse response;
  AskForTables(*services, &response);
  auto const table = response.AccessTableDetails().at(0);
  for (int const code : {502, 200}) {
    EXPECT_EQ(AskForTables(*services, &response)->GetResponseCode(), code);
    EXPECT_THAT(response.AccessTableDetails(), ElementsAre(table));
  }
  AskForTables(*services, &response);
  EXPECT_THAT(response.AccessTableDetails(), ElementsAre(Not(table)));
}

TEST(Call, LetsConversionErrorsOutWithTheOutcomeInPlace) {
  std::string const reply = Envelope(
      "<GetTablesResponse><tableDetails><table/><table><table><tableIdentity>many</tableIdentity>"
      "</table></table></tableDetails></GetTablesResponse>");
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply), HttpReply("200 OK", reply)}));
  auto const services = Connect(server.Url());
  GetTablesResponse response;
  AskForTables(*services, &response);
  auto const table = response.AccessTableDetails().at(0);
  EXPECT_THROW(AskForTables(*services, &response), std::invalid_argument);
  EXPECT_EQ(response.GetServiceLayerResponse()->GetResponseMessage(), reply);
  EXPECT_THAT(response.AccessTableDetails(), ElementsAre(table));
}

TEST(Call, KeepsARequestThatDoesNotParseBackAsItWasSent) {
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  GetTablesResponse response;
  Connect(server.Url())
      ->GetBrowseService()
      ->GetGetTablesImpl()
      ->RequestTables(TablesOf(std::string("a\0b", 3)), &response);
  ASSERT_THAT(server.Requests(), SizeIs(1));
  EXPECT_EQ(response.GetServiceLayerResponse()->GetRequestMessage(), BodyOf(server.Requests()[0]));
  EXPECT_THAT(response.AccessTableDetails(), SizeIs(1));
}

TEST(Call, TellsThePasswordToNobody) {
  RawServer const server(Replies(
      {HttpReply("401 Unauthorized", "<html/>", "WWW-Authenticate: Basic realm=\"r\"\r\n")}));
  KeepingLogger logger;
  auto const services =
      Connect(server.Url(), &logger, LumoSLAuth_Authenticated::CreateOne("D", "u", "s3cr3t"));
  GetTablesResponse response;
  auto const outcome = AskForTables(*services, &response);
  EXPECT_THAT(server.Requests(), SizeIs(2));
  EXPECT_EQ(outcome->GetResponseCode(), 401);
  EXPECT_EQ(outcome->GetResponseMessage(), "<html/>");
  ASSERT_THAT(logger.Lines(), SizeIs(2));
  std::string const told = logger.Lines()[0].second + logger.Lines()[1].second +
                           outcome->GetRequestMessage() + outcome->GetTransportError();
  EXPECT_THAT(told, Not(HasSubstr("s3cr3t")));
  EXPECT_THAT(told, Not(HasSubstr("RFx1OnMzY3IzdA")));  // D\u:s3cr3t
}

TEST(Call, EndsAsNoReplyWithoutASessionOrAServer) {
  std::string url;
  {
    RawServer const gone(Replies({""}));
    url = gone.Url();
  }
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  std::string const withPassword = "http://user:secret@127.0.0.1:" + std::to_string(server.Port());
  for (auto const& services :
       {Connect(url), Connect(withPassword), Connect("no url at all"),
        SmartPtr<LumoServiceLayerServices>(new LumoServiceLayerServices(nullptr))}) {
    GetTablesResponse response;
    auto const outcome = AskForTables(*services, &response);
    EXPECT_EQ(outcome->GetResponseCode(), 500);
    EXPECT_EQ(outcome->GetResponseMessage(), "GetTables FAILED");
    EXPECT_EQ(outcome->GetErrorMessage(), "");
    EXPECT_EQ(outcome->GetTransportError().empty(), services->GetSession() == nullptr);
    EXPECT_NE(outcome->GetHttpReport().failure, eHttpFailure_None);
  }
  EXPECT_EQ(server.Connections(), 0);
}

// ---------- whatever a server may answer

namespace {

struct OddReply {
  char const* name;
  std::string bytes;       ///< what the server sends before it closes
  int code;                ///< 500 with "GetTables FAILED" for no reply
  std::string text;        ///< the response's text
  std::string fault{};     ///< its error message
  std::string logPart{};   ///< part of the first error line; none is logged when empty
  std::size_t tables = 0;  ///< tables in the response
  bool reset = false;      ///< the server resets instead of closing
};

void PrintTo(OddReply const& reply, std::ostream* out) { *out << reply.name; }

std::string const kFailed = "GetTables FAILED";
std::string const kNoReply =
    "GetTables: Could not access the response object. Sent request: " + kTablesSent;
std::string const kHtml = "<html><head><title>No</title><br></head></html>";  // <br> is not closed
std::string const kFault = Envelope(
    "<s:Fault><faultcode>s:Client</faultcode><faultstring xml:lang=\"en\">No &lt;such&gt; "
    "key</faultstring></s:Fault>");
std::string const kChunked =
    "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nTransfer-Encoding: chunked\r\n\r\n";

std::string CodeLine(int code, std::string const& text) {
  return "GetTables: Request failed and returned code: " + std::to_string(code) +
         ", Request: " + kTablesSent + " \n Response: " + text;
}

std::string Deep(int depth, std::string const& open, std::string const& close) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

std::string const kTooDeep = Deep(100000, "<a>", "</a>");
std::string const kWithZero = Envelope(std::string("<a>x\0y</a>", 10));
std::string const kMalformedLine = "GetTables: Response is not well-formed XML: ";
std::string const kBare = "<Envelope><Body><GetTablesResponse/></Body></Envelope>";

std::vector<OddReply> OddReplies() {
  return {
      {"Fault", HttpReply("500 Internal", kFault), 500, kFault, "No <such> key",
       CodeLine(500, kFault)},
      {"FaultWithSuccess", HttpReply("200 OK", kFault), 200, kFault},
      {"Html401", HttpReply("401 Unauthorized", kHtml), 401, kHtml, "", kMalformedLine},
      {"Html404", HttpReply("404 Not Found", "<html/>"), 404, "<html/>", "",
       CodeLine(404, "<html/>")},
      {"Html502", HttpReply("502 Bad Gateway", "plain"), 502, "plain", "", kMalformedLine},
      {"Html200", HttpReply("200 OK", kHtml), 200, kHtml, "", kMalformedLine},
      {"Redirect", HttpReply("302 Found", "", "Location: http://127.0.0.1:1/\r\n"), 302, "", "",
       CodeLine(302, "")},
      {"Empty200", HttpReply("200 OK", ""), 200, ""},
      {"NoContent", "HTTP/1.1 204 No Content\r\n\r\n", 204, "", "", CodeLine(204, "")},
      {"ByteOrderMark", HttpReply("200 OK", "\xEF\xBB\xBF" + kTablesReply), 200, kTablesReply, "",
       "", 1},
      {"EmbeddedZero", HttpReply("200 OK", kWithZero), 200, kWithZero, "",
       kMalformedLine + "zero byte in the text"},
      {"TooDeep", HttpReply("200 OK", kTooDeep), 200, kTooDeep, "",
       kMalformedLine + "too many nested elements"},
      {"CutShortXml", HttpReply("200 OK", "<s:Envelope><s:Body>"), 200, "<s:Envelope><s:Body>", "",
       kMalformedLine + "unexpected end of data"},
      {"OtherEnvelopePrefix", HttpReply("200 OK", kBare), 200, kBare},
      {"UntilClose", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + kTablesReply, 200,
       kTablesReply, "", "", 1},
      {"Continue", "HTTP/1.1 100 Continue\r\n\r\n" + HttpReply("200 OK", kTablesReply), 200,
       kTablesReply, "", "", 1},
      {"Chunked", kChunked + "3\r\n<a>\r\n4\r\n</a>\r\n0\r\n\r\n", 200, "<a/>"},
      {"ShortBody", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<a/>", 500, kFailed, "",
       kNoReply},
      {"BrokenChunk", kChunked + "3\r\n<a>\r\nzz\r\n", 500, kFailed, "", kNoReply},
      {"MissingLastChunk", kChunked + "3\r\n<a>\r\n", 500, kFailed, "", kNoReply},
      {"ResetInMidBody", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n<a/>", 500, kFailed, "",
       kNoReply, 0, true},
      {"Silence", "", 500, kFailed, "", kNoReply},
      {"NotHttp", "SSH-2.0-OpenSSH_9.2\r\n\r\n", 500, kFailed, "", kNoReply},
      {"CutInItsHeaders", "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\n", 500, kFailed, "",
       kNoReply},
      {"CutBehindItsStatus", "HTTP/1.1 200 OK\r\n", 500, kFailed, "", kNoReply},
      {"ContinueAlone", "HTTP/1.1 100 Continue\r\n\r\n", 500, kFailed, "", kNoReply},
      {"HugeContentLength", "HTTP/1.1 200 OK\r\nContent-Length: 9000000000000000000\r\n\r\n<a/>",
       500, kFailed, "", kNoReply},
      {"HeaderFlood",
       "HTTP/1.1 200 OK\r\n" + Deep(30000, "X-Flood: 0123456789012345678901\r\n", "") +
           "Content-Length: 0\r\n\r\n",
       500, kFailed, "", kNoReply},
  };
}

class OddReplyTest : public testing::TestWithParam<OddReply> {};

}  // namespace

TEST_P(OddReplyTest, IsReportedAndNeverThrown) {
  OddReply const& reply = GetParam();
  RawServer const server([&reply](RawConnection& connection, int) {
    if (connection.ReadRequest().empty()) return;
    connection.Send(reply.bytes);
    if (reply.reset) connection.Reset();
  });
  KeepingLogger logger;
  GetTablesResponse response;
  auto const outcome = AskForTables(*Connect(server.Url(), &logger), &response);
  ASSERT_NE(outcome, nullptr);
  EXPECT_EQ(outcome->GetResponseCode(), reply.code);
  EXPECT_EQ(outcome->GetResponseMessage(), reply.text);
  EXPECT_EQ(outcome->GetErrorMessage(), reply.fault);
  EXPECT_EQ(outcome->Succeeded(), reply.tables != 0);
  EXPECT_EQ(outcome->ErrorText().empty(), outcome->Succeeded());
  EXPECT_THAT(outcome->ErrorText(), Not(HasSubstr("\n")));
  EXPECT_EQ(outcome->GetRequestMessage(), kTablesSent);
  EXPECT_EQ(outcome->GetTransportError().empty(), reply.text != kFailed);
  EXPECT_THAT(outcome->GetTransportError(), Not(HasSubstr("memory")));
  EXPECT_THAT(response.AccessTableDetails(), SizeIs(reply.tables));
  std::vector<std::string> const errors = logger.Errors();
  ASSERT_EQ(errors.empty(), reply.logPart.empty());
  if (!errors.empty()) {
    EXPECT_EQ(errors.front().substr(0, reply.logPart.size()), reply.logPart);
  }
  bool const isMalformed = reply.logPart.find(kMalformedLine) == 0;
  if (isMalformed && reply.code != 200) {
    ASSERT_THAT(errors, SizeIs(2));
    EXPECT_EQ(errors[1], CodeLine(reply.code, reply.text));
  }
  EXPECT_EQ(logger.Lines().back().first, 3);
}

INSTANTIATE_TEST_SUITE_P(All, OddReplyTest, testing::ValuesIn(OddReplies()),
                         [](auto const& row) { return std::string(row.param.name); });

// ---------- writes

TEST(Write, ReachesTheServerOnceWhateverBecomesOfIt) {
  using Script = RawServer::Script;
  Script const close = [](RawConnection& client, int) { client.ReadRequest(); };
  Script const reset = [](RawConnection& client, int) {
    client.ReadRequest();
    client.Reset();
  };
  Script const halfReply = [](RawConnection& client, int) {
    client.ReadRequest();
    client.Send("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n<s:Envelope");
  };
  Script const redirect =
      Replies({HttpReply("307 Temporary Redirect", "", "Location: /elsewhere\r\n")});
  // The first reply leaves a connection that dies when it is used again.
  Script const dying = [](RawConnection& client, int number) {
    client.ReadRequest();
    if (number == 0) client.Send(HttpReply("200 OK", kTablesReply));
  };
  for (auto const* const script : {&close, &reset, &halfReply, &redirect, &dying}) {
    RawServer const server(*script);
    auto const services = Connect(server.Url());
    GetTablesResponse warmUp;
    if (script == &dying) AskForTables(*services, &warmUp);
    std::size_t const before = server.Requests().size();
    auto const import = services->GetDataImportService();
    SetRecordAttributesResponse imported;
    import->SetRecordAttributesImplPtr()->SetRecordAttributes_Request(
        SetRecordAttributesRequest::CreateOne(), &imported);
    EXPECT_NE(imported.GetServiceLayerResponse()->GetResponseCode(), 200);
    EXPECT_EQ(server.Requests().size(), before + 1);
    ModifyRecordLinksResponse linked;
    import->ModifyRecordLinksImplPtr()->ModifyRecordLinks(ModifyRecordLinksRequest::CreateOne(),
                                                          &linked);
    EXPECT_NE(linked.GetServiceLayerResponse()->GetResponseCode(), 200);
    EXPECT_EQ(server.Requests().size(), before + 2);
  }
}

TEST(Call, SendsALargeRequestWithoutAPause) {
  RawServer const server(Replies({HttpReply("200 OK", Envelope("<GetTreeRecordsResponse/>"))}));
  auto const services = Connect(server.Url());
  auto const request = GetTreeRecordsRequest::CreateOne();
  for (int i = 0; i < 30000; ++i) {
    auto const record = RecordReference::CreateOne();
    record->SetIdentity(i + 1);
    request->AddRecord(record);
  }
  GetTreeRecordsResponse response;
  services->GetBrowseService()->GetGetTreeRecordsImpl()->RequestTreeNodes(request, &response);
  EXPECT_EQ(response.GetServiceLayerResponse()->GetResponseCode(), 200);
  ASSERT_THAT(server.Requests(), SizeIs(1));
  EXPECT_GT(server.Requests()[0].size(), 2UL * 1024 * 1024);
  EXPECT_THAT(server.Requests()[0].substr(0, 1000), Not(HasSubstr("Expect")));
}

// ---------- threads

namespace {

void* RunWork(void* work) {
  (*static_cast<std::function<void()>*>(work))();
  return nullptr;
}

/// Does the work on a stack as small as an optimised library needs, 128 KiB; others need more.
void OnSmallStack(std::function<void()> work) {
  std::size_t const stack = 1024UL * LUMO_SMALL_STACK_KIB;
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, stack), 0);
  pthread_t thread{};
  ASSERT_EQ(pthread_create(&thread, &attributes, RunWork, &work), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

}  // namespace

TEST(Threads, ASmallStackIsEnoughForADeepReply) {
  std::string const reply = Envelope(Deep(500, "<a>", "x</a>"));
  RawServer const server(Replies({HttpReply("200 OK", reply)}));
  auto const services = Connect(server.Url());
  GetTablesResponse response;
  OnSmallStack([&] { AskForTables(*services, &response)->GetResponseMessage(); });
  EXPECT_EQ(response.GetServiceLayerResponse()->GetResponseMessage(), reply);
}

TEST(Threads, ASmallStackIsEnoughForObjectsInObjects) {
  std::string const tree = "<treeRecords><treeRecord>" +
                           Deep(250, "<children><treeRecord>", "</treeRecord></children>") +
                           "</treeRecord></treeRecords>";
  std::string const attribute = "<attributeDetails><attributeDetail>" +
                                Deep(500, "<about>", "</about>") +
                                "</attributeDetail></attributeDetails>";
  RawServer const server(
      Replies({HttpReply("200 OK",
                         Envelope("<GetTreeRecordsResponse>" + tree + "</GetTreeRecordsResponse>")),
               HttpReply("200 OK", Envelope("<GetAttributeDetailsResponse>" + attribute +
                                            "</GetAttributeDetailsResponse>"))}));
  auto const services = Connect(server.Url());
  std::size_t found = 0;
  OnSmallStack([&] {
    GetTreeRecordsResponse records;
    services->GetBrowseService()->GetGetTreeRecordsImpl()->RequestTreeNodes(
        GetTreeRecordsRequest::CreateOne(), &records);
    GetAttributeDetailsResponse details;
    services->GetBrowseService()->GetGetAttributeDetailsImpl()->RequestAttributeDetails(
        GetAttributeDetailsRequest::CreateOne(), &details);
    found = records.AccessTreeRecords().size() + details.AccessAttributeDetails().size();
  });
  EXPECT_EQ(found, 2U);
}

TEST(Threads, ShareOneSessionAndOneOutcome) {
  RawServer const server(Replies({HttpReply("200 OK", kTablesReply)}));
  KeepingLogger logger;
  auto const services = Connect(server.Url(), &logger);
  GetTablesResponse shared;
  auto const outcome = AskForTables(*services, &shared);
  std::atomic<int> good{0};
  std::vector<std::thread> threads;
  threads.reserve(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      if (outcome->GetResponseMessage() == kTablesReply) ++good;
      for (int call = 0; call < 25; ++call) {
        GetTablesResponse response;
        AskForTables(*services, &response);
        if (response.AccessTableDetails().size() == 1) ++good;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(good, 4 * 26);
  EXPECT_LE(server.Connections(), 5);
}
