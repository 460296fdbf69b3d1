// SPDX-License-Identifier: GPL-3.0-or-later
// The phones' message parser: each message the page sends, and a table of
// what must be refused.
#include "ProtocoleTelephone.h"

#include <gtest/gtest.h>

using telephones::lireMessage;
using telephones::Message;
using telephones::TypeMessage;

namespace
{

const QByteArray Secret = "0123456789abcdef0123456789abcdef";

} // namespace

TEST(ProtocoleTelephone, ReadsEachMessageOfThePage)
{
    struct Cas {
        QByteArray texte;
        Message attendu;
    };
    const Cas cas[] = {
        {"{\"t\":\"bonjour\",\"secret\":\"" + Secret + "\"}",
         {TypeMessage::Bonjour, QString::fromLatin1(Secret), 0}},
        {" { \"secret\" : \"" + Secret + "\" , \"t\" : \"bonjour\" } ",
         {TypeMessage::Bonjour, QString::fromLatin1(Secret), 0}},
        {"{\"t\":\"nom\",\"nom\":\"ZOÉ\"}", {TypeMessage::Nom, QStringLiteral("ZOÉ"), 0}},
        {"{\"t\":\"nom\",\"nom\":\"Z\\u00c9 \\\"K\\\"\"}",
         {TypeMessage::Nom, QStringLiteral("ZÉ \"K\""), 0}},
        {"{\"t\":\"nom\",\"nom\":\"\"}", {TypeMessage::Nom, QString(), 0}},
        {"{\"t\":\"appui\",\"geste\":1}", {TypeMessage::Appui, {}, 1}},
        {"{\"t\":\"appui\",\"geste\":7}", {TypeMessage::Appui, {}, 7}},
        {"{\"t\":\"pong\",\"h\":0}", {TypeMessage::Pong, {}, 0}},
        {"{\"t\":\"pong\",\"h\":9007199254740992}", {TypeMessage::Pong, {}, 9007199254740992LL}},
    };
    for (const Cas &c : cas) {
        const auto m = lireMessage(c.texte);
        ASSERT_TRUE(m.has_value()) << c.texte.constData();
        EXPECT_EQ(*m, c.attendu) << c.texte.constData();
    }
}

TEST(ProtocoleTelephone, RefusesAnythingElse)
{
    const QByteArray refuses[] = {
        "",
        "{}",
        "[]",
        "null",
        "{\"t\":\"appui\"}",             // a field missing
        "{\"t\":\"appui\",\"geste\":0}", // out of range
        "{\"t\":\"appui\",\"geste\":8}",
        "{\"t\":\"appui\",\"geste\":-1}",
        "{\"t\":\"appui\",\"geste\":1.0}", // not a whole number
        "{\"t\":\"appui\",\"geste\":1e0}",
        "{\"t\":\"appui\",\"geste\":01}",            // leading zero
        "{\"t\":\"appui\",\"geste\":\"1\"}",         // a text for a number
        "{\"t\":\"appui\",\"geste\":1,\"geste\":2}", // a field twice
        "{\"t\":\"appui\",\"geste\":1,\"x\":2}",     // a field too many
        "{\"t\":\"appui\",\"geste\":1}x",            // text after the object
        "{\"t\":\"appui\",\"geste\":1,}",
        "{\"t\":\"appui\" \"geste\":1}",
        "{\"t\":\"inconnu\",\"geste\":1}",
        "{\"t\":\"pong\",\"h\":9007199254740993}", // beyond a page's integers
        "{\"t\":\"pong\",\"h\":99999999999999999999999}",
        "{\"t\":\"bonjour\",\"secret\":\"0123\"}", // not a secret
        "{\"t\":\"bonjour\",\"secret\":\"0123456789ABCDEF0123456789ABCDEF\"}",
        "{\"t\":\"nom\",\"nom\":\"a\\nb\"}", // escapes of control characters
        "{\"t\":\"nom\",\"nom\":\"a\\u0007b\"}",
        "{\"t\":\"nom\",\"nom\":\"a\\ud800b\"}", // a lone surrogate
        "{\"t\":\"nom\",\"nom\":\"a\\u00\"}",
        "{\"t\":\"nom\",\"nom\":\"a\x01"
        "b\"}",                                 // a raw control character
        "{\"t\":\"nom\",\"nom\":\"\xff\xfe\"}", // not UTF-8
        "{\"t\":\"nom\",\"nom\":\"\xe2\x80\xae"
        "abc\"}",                                                      // a bidirectional override
        "{\"t\":\"nom\",\"nom\":\"0123456789012345678901234567890\"}", // 31 characters
        "{\"t\":\"nom\",\"nom\":\"abc",                                // unterminated
        "{\"t\":\"nom\",\"nom\":\"abc\\",
    };
    for (const QByteArray &r : refuses)
        EXPECT_FALSE(lireMessage(r).has_value()) << r.constData();
    // Over the size limit, whatever it holds.
    QByteArray long_ = "{\"t\":\"nom\",\"nom\":\"ab\"}";
    long_.append(QByteArray(telephones::TailleMaxMessage, ' '));
    EXPECT_FALSE(lireMessage(long_).has_value());
}

TEST(ProtocoleTelephone, KeysAre128RandomBitsInHex)
{
    const QString a = telephones::nouvelleCle(), b = telephones::nouvelleCle();
    EXPECT_TRUE(telephones::estCle(a)) << a.toStdString();
    EXPECT_TRUE(telephones::estCle(b));
    EXPECT_NE(a, b);
    EXPECT_FALSE(telephones::estCle(a.left(31)));
    EXPECT_FALSE(telephones::estCle(QStringLiteral("A") + a.mid(1)));
    EXPECT_FALSE(telephones::estCle(QStringLiteral("g") + a.mid(1)));
}
