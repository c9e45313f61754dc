#include <gmock/gmock.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <variant>

#include "lumo/toolkit/Settings.h"
#include "tests/toolkit/Support.h"

using lumo::ErrorCode;
using testing::HasSubstr;

namespace {

/// A profile file and an environment of the test's own.
class Settings : public testing::Test {
 protected:
  Settings() {
    std::filesystem::create_directories(m_folder + "/lumo");
    Set("XDG_CONFIG_HOME", m_folder);
    for (char const* const name :
         {"LUMO_URL", "LUMO_LOG_ON", "LUMO_USER", "LUMO_PASSWORD", "LUMO_PASSWORD_FILE",
          "LUMO_DOMAIN", "LUMO_CA_FILE", "LUMO_NAMESPACE_BASE", "CURL_CA_BUNDLE", "SSL_CERT_FILE",
          "SSL_CERT_DIR"}) {
      unsetenv(name);
    }
  }
  ~Settings() override {
    for (auto const& [name, value] : m_set) unsetenv(name.c_str());
    std::filesystem::remove_all(m_folder);
  }

  void Set(std::string const& name, std::string const& value) {
    m_set[name] = value;
    setenv(name.c_str(), value.c_str(), 1);
  }
  void Write(std::string const& name, std::string const& text) const {
    std::ofstream(m_folder + "/" + name) << text;
  }
  void WriteProfiles() const {
    Write("secret", "from file\r\nsecond line\n");
    Write("lumo/servers.ini",
          "# Servers\n"
          "default = plant\n"
          "[plant]\n"
          "  url = https://plant.test/service_layer  \n"
          "user=me\n"
          "domain = WORKS\n"
          "password-file = " +
              m_folder +
              "/secret\n"
              "ca-file = ~/plant.pem\n"
              "; a ticket is enough here\n"
              "[lab]\n"
              "url = http://lab.test/sl\n"
              "log-on = ticket\n"
              "namespace = http://lab.test/names/\n");
  }

  std::string m_folder = testing::TempDir() + "lumo-settings-" + std::to_string(getpid());

 private:
  std::map<std::string, std::string> m_set;
};

lumo::Password PasswordIn(lumo::ServerSettings const& settings) {
  auto const* const password = std::get_if<lumo::Password>(&settings.options.credentials);
  return password == nullptr ? lumo::Password{"none"} : *password;
}

}  // namespace

TEST_F(Settings, ComeFromTheProfileThatIsNamedOrHasTheUrl) {
  WriteProfiles();
  Set("HOME", "/home/me");
  for (char const* const server : {"", "plant", "https://plant.test/service_layer/"}) {
    lumo::ServerSettings const settings = lumo::Resolve(server, {});
    EXPECT_THAT(settings.url, HasSubstr("https://plant.test/service_layer"));
    EXPECT_EQ(PasswordIn(settings).user, "me") << server;
    EXPECT_EQ(PasswordIn(settings).password, "from file");
    EXPECT_EQ(PasswordIn(settings).domain, "WORKS");
    EXPECT_EQ(settings.options.caFile, "/home/me/plant.pem");
  }
  lumo::ServerSettings const lab = lumo::Resolve("lab", {});
  EXPECT_TRUE(std::holds_alternative<lumo::Ticket>(lab.options.credentials));
  EXPECT_EQ(lab.options.vendorNamespace, "http://lab.test/names/");
  EXPECT_TRUE(std::holds_alternative<lumo::Anonymous>(
      lumo::Resolve("http://other.test", {}).options.credentials));
}

TEST_F(Settings, ArgumentsStandAboveTheEnvironmentAndThatAboveTheProfile) {
  WriteProfiles();
  Set("LUMO_USER", "you");
  Set("LUMO_PASSWORD", "from environment");
  Set("LUMO_CA_FILE", "environment.pem");
  lumo::ConnectOptions options;
  EXPECT_EQ(PasswordIn(lumo::Resolve("plant", options)).user, "you");
  EXPECT_EQ(PasswordIn(lumo::Resolve("plant", options)).password, "from environment");
  EXPECT_EQ(lumo::Resolve("plant", options).options.caFile, "environment.pem");
  options.caFile = "argument.pem";
  options.credentials = lumo::Password{"he", "from argument"};
  EXPECT_EQ(PasswordIn(lumo::Resolve("plant", options)).password, "from argument");
  EXPECT_EQ(lumo::Resolve("plant", options).options.caFile, "argument.pem");
  options.credentials = lumo::Anonymous{};
  EXPECT_TRUE(
      std::holds_alternative<lumo::Anonymous>(lumo::Resolve("plant", options).options.credentials));
  Set("LUMO_URL", "lab");
  EXPECT_EQ(lumo::Resolve("", {}).url, "http://lab.test/sl");
}

TEST_F(Settings, SayWhoChoseThem) {
  WriteProfiles();
  Set("LUMO_PROXY", "http://proxy.test:3128");
  Set("LUMO_PROXY_USER", "ann");
  Set("LUMO_PROXY_PASSWORD", "s3cret");
  Set("SSL_CERT_FILE", "/etc/all.pem");  // the profile stands above it
  lumo::ConnectOptions options = lumo::Resolve("", {}).options;
  EXPECT_THAT(options.origins["url"], HasSubstr("servers.ini"));
  EXPECT_THAT(options.origins["ca-file"], HasSubstr("servers.ini"));
  EXPECT_EQ(options.origins["proxy"], "LUMO_PROXY");
  EXPECT_EQ(options.proxyPassword, "s3cret");
  EXPECT_EQ(options.origins.count("key-file"), 0U);
}

TEST_F(Settings, TrustWhatOtherProgramsAreToldToTrust) {
  Set("SSL_CERT_FILE", "/etc/all.pem");
  Set("SSL_CERT_DIR", "/etc/all");
  lumo::ConnectOptions options = lumo::Resolve("http://server.test", {}).options;
  EXPECT_EQ(options.caFile, "/etc/all.pem");
  EXPECT_EQ(options.caFolder, "/etc/all");
  EXPECT_EQ(options.origins["ca-file"], "SSL_CERT_FILE");
  Set("CURL_CA_BUNDLE", "/etc/bundle.pem");
  options = lumo::Resolve("http://server.test", {}).options;
  EXPECT_EQ(options.caFile, "/etc/bundle.pem");
  EXPECT_EQ(options.caFolder, "");
  lumo::ConnectOptions mine;
  mine.caFolder = "mine";
  options = lumo::Resolve("http://server.test", mine).options;
  EXPECT_EQ(options.caFile, "");
  EXPECT_EQ(options.origins.count("ca-file"), 0U);
}

TEST_F(Settings, AreRefusedWhenTheyMakeNoSense) {
  auto const refused = [](std::string const& server, lumo::ConnectOptions const& options = {}) {
    lumo::Error const error = ErrorOf([&] { lumo::Resolve(server, options); });
    EXPECT_EQ(error.Code(), ErrorCode::InvalidArgument);
    return std::string(error.what());
  };
  EXPECT_THAT(refused(""), HasSubstr("no server"));
  for (char const* const url : {"ftp://server", "http://", "http://a b/", "http://server:x/"}) {
    EXPECT_THAT(refused(url), HasSubstr("not an address")) << url;
  }
  EXPECT_THAT(refused("http://me:secret@server/"), testing::Not(HasSubstr("secret")));
  lumo::ConnectOptions options;
  options.credentials = lumo::Password{"me"};
  EXPECT_THAT(refused("http://server", options), HasSubstr("password for \"me\""));
  WriteProfiles();
  EXPECT_THAT(refused("plent"), HasSubstr("\"plent\""));
  for (auto const& [text, complaint] :
       std::map<std::string, std::string>{{"[a]\npassword = x\n", "password-file"},
                                          {"[a]\nulr = x\n", "line 2 has an unknown key \"ulr\""},
                                          {"url = x\n", "before the first"},
                                          {"[a]\nhello\n", "line 2"}}) {
    Write("lumo/servers.ini", text);
    EXPECT_THAT(refused("http://server"), HasSubstr(complaint)) << text;
  }
}
