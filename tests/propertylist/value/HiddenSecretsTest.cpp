#include <gtest/gtest.h>

#include "propertylist/value/HiddenSecrets.h"

namespace accounts {
namespace {

TEST(HiddenSecrets, ASecretIsHiddenWhateverItsDepth) {
  const PropertyValue value = PropertyDictionary{
      {"Accounts", PropertyArray{PropertyDictionary{{"Password", "x"}, {"Username", "u"}}}}};

  EXPECT_EQ(withSecretsHidden(value),
            PropertyValue(PropertyDictionary{
                {"Accounts",
                 PropertyArray{PropertyDictionary{{"Password", "(hidden)"}, {"Username", "u"}}}}}));
}

TEST(HiddenSecrets, SeveralSecretsOfOneContainerAreAllHidden) {
  const PropertyDictionary account = {{"Password", "x"}, {"Token", "y"}};
  const PropertyDictionary hidden = {{"Password", "(hidden)"}, {"Token", "(hidden)"}};

  EXPECT_EQ(withSecretsHidden(PropertyArray{account, account}),
            PropertyValue(PropertyArray{hidden, hidden}));
}

TEST(HiddenSecrets, SecretsOfEveryTellingKindAreHidden) {
  for (const PropertyValue& value :
       {PropertyValue("x"), PropertyValue(1234), PropertyValue(0.5),
        PropertyValue(PropertyData("x")), PropertyValue(PropertyArray{"x"}),
        PropertyValue(PropertyDictionary{{"a", "x"}})}) {
    EXPECT_EQ(withSecretsHidden("Password", value), PropertyValue("(hidden)"));
    EXPECT_EQ(withSecretsHidden("Username", value), value);
  }
}

TEST(HiddenSecrets, WhatGivesNothingAwayIsNotHidden) {
  for (const PropertyValue& value :
       {PropertyValue(true), PropertyValue(PropertyDate{1}), PropertyValue(""),
        PropertyValue(PropertyData()), PropertyValue(PropertyArray{}),
        PropertyValue(PropertyDictionary{})}) {
    EXPECT_EQ(withSecretsHidden("UsesPassword", value), value);
  }
}

TEST(HiddenSecrets, AValueWithoutSecretsStaysTheSameInMemory) {
  const PropertyDictionary dictionary = {{"Username", "u"}, {"List", PropertyArray{"Password"}}};

  EXPECT_TRUE(withSecretsHidden(dictionary).asDictionary()->isSameAs(dictionary));
}

TEST(HiddenSecrets, HidingLeavesTheOriginalAsItWas) {
  const PropertyDictionary dictionary = {{"Password", "x"}};

  (void)withSecretsHidden(dictionary);

  EXPECT_EQ(dictionary.textForKey("Password"), Text("x"));
}

TEST(HiddenSecrets, UserInformationOfURLsIsHiddenUnderAnyKey) {
  const PropertyDictionary account = {
      {"Principal", "https://ada:swordfish@caldav.example:8443/p?x=1"},
      {"Feeds", PropertyArray{"webcal://ada@feeds.example", "https://feeds.example/@ada"}}};

  EXPECT_EQ(
      withSecretsHidden(account),
      PropertyValue(PropertyDictionary{{"Principal", "https://(hidden)@caldav.example:8443/p?x=1"},
                                       {"Feeds", PropertyArray{"webcal://(hidden)@feeds.example",
                                                               "https://feeds.example/@ada"}}}));
  EXPECT_EQ(withSecretsHidden("Principal", PropertyValue("imap://token@mail.example")),
            PropertyValue("imap://(hidden)@mail.example"));
}

TEST(HiddenSecrets, EveryURLOfATextIsShownWithoutItsUserInformation) {
  EXPECT_EQ(textWithSecretsHidden("from http://a:b@one/ to <ftp://c@two> and http://three/"),
            "from http://(hidden)@one/ to <ftp://(hidden)@two> and http://three/");
  EXPECT_EQ(textWithSecretsHidden("https://ada:sword@fish@host/"), "https://(hidden)@host/");
  EXPECT_EQ(textWithSecretsHidden("https://ada:sword@"), "https://(hidden)@");
}

TEST(HiddenSecrets, TextsWithoutUserInformationStayAsTheyAre) {
  for (const char* text :
       {"", "://", "https://", "https://host", "https://@host", "ada@mail.example",
        "mailto:ada@mail.example", "https://host/?to=ada@mail.example", "a://b c@d",
        "https://host#ada@x"}) {
    EXPECT_EQ(textWithSecretsHidden(text), text);
  }
}

}  // namespace
}  // namespace accounts
