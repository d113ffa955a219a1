#include <fstream>

#include "tests/program/DeviceRootFixture.h"
#include "tests/program/Programs.h"

namespace accounts {
namespace {

namespace fs = std::filesystem;

/// A device whose accounts hold the same secret under many keys and in a URL, as every stage and
/// every form of output meets it.
class HiddenSecrets : public DeviceRootFixture {
 protected:
  HiddenSecrets() : outside_(makeTemporaryDirectory(Medium::Disk, "secrets-")) {
    const PropertyDictionary account = accountWithSecrets();
    PropertyDictionary changed = account;
    changed.set("Type", "SMTP");
    write(kSettingsPath, accountSettings(1, {changed}));
    write(kLegacyMailPath, PropertyDictionary{{"MailAccounts", PropertyArray{account}},
                                              {"DeliveryAccounts", PropertyArray{account}}});
    PropertyDictionary other = account;
    for (const PropertyEntry& entry : account) {
      if (const Text* text = entry.value.asText()) {
        other.set(entry.key, text->string() + " too");
      }
    }
    write("/before.plist", accountSettings(1, {account}));
    write("/after.plist", accountSettings(1, {other}));
  }
  ~HiddenSecrets() override { fs::remove_all(outside_); }

  static PropertyDictionary accountWithSecrets() {
    PropertyDictionary account = {{"Identifier", "A"},
                                  {"uniqueId", "B"},
                                  {"Class", "SMTPAccount"},
                                  {"AccountName", "https://ada:swordfish@mail.example/"},
                                  {"DisplayName", "https://ada:swordfish@mail.example/"},
                                  {"Feed", "https://swordfish@mail.example/"},
                                  {"Nested", PropertyDictionary{{"jwt", "swordfish"}}}};
    for (const char* key : {"Password", "pwd", "pass", "PIN", "otp", "jwt", "SessionID", "sasl",
                            "bearer", "cookie", "secret", "private"}) {
      account.set(key, "swordfish");
    }
    return account;
  }

  [[nodiscard]] std::string path(const std::string& name) const {
    return (outside_ / name).string();
  }
  [[nodiscard]] std::string textOf(const std::string& name) const {
    std::ifstream stream(path(name));
    return {std::istreambuf_iterator<char>(stream), {}};
  }
  [[nodiscard]] std::string device(const char* name) const { return onThisMachine(name).string(); }

  static void expectHidden(const std::string& what, const std::string& text) {
    EXPECT_NE(text, "") << what;
    EXPECT_EQ(text.find("swordfish"), std::string::npos)
        << what << ": " << text.substr(text.find("swordfish") - 60, 80);
  }

 private:
  fs::path outside_;
};

TEST_F(HiddenSecrets, AreInNoOutputOfTheHost) {
  for (const char* subcommand : {"plan", "run"}) {
    for (const char* form : {"--report", "--html", "--json"}) {
      std::vector<std::string> arguments = {subcommand,  "--root",         root(),
                                            form,        path("report"),   "--channel",
                                            path("log"), "--lock-timeout", "0"};
      if (form == std::string("--json")) {
        arguments.erase(arguments.begin() + 4);
      }
      const ProgramResult result = runProgram({.program = migrationHost(), .arguments = arguments});
      expectHidden("standard output", result.output);
      EXPECT_EQ(result.errors.find("swordfish"), std::string::npos) << result.errors;
      if (form != std::string("--json")) {
        expectHidden(form, textOf("report"));
      }
      expectHidden("the channel", textOf("log"));
    }
  }
}

TEST_F(HiddenSecrets, AreInNoOutputOfTheToolButTheConverted) {
  const std::string before = device("/before.plist");
  const std::string after = device("/after.plist");
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"show", before},
                                                    {"show", "--properties", before},
                                                    {"show", "--json", before},
                                                    {"show", "--xml", before},
                                                    {"diff", before, after},
                                                    {"diff", "--json", before, after},
                                                    {"check", before},
                                                    {"check", "--json", device(kLegacyMailPath)},
                                                    {"status", "--root", root()}}) {
    const ProgramResult result = runProgram({.program = accountsctl(), .arguments = arguments});
    expectHidden(arguments[0] + " " + arguments[1], result.output);
  }
  const ProgramResult converted =
      runProgram({.program = accountsctl(), .arguments = {"convert", "--to", "xml", before, "-"}});
  EXPECT_NE(converted.output.find("swordfish"), std::string::npos);
}

}  // namespace
}  // namespace accounts
