/*
 * Pins down the exact text, pairs and parts that the backend's helpers produce, calling them
 * directly with no server involved. Compression is checked by round trip, envelopes and scrambled
 * text by literal comparison, form bodies through a table of cases. The multipart tests follow the
 * order a caller needs: take the boundary from the content type, split the body with it, then look
 * at the parts. A refusal comes back as a result that tests false, so ASSERT lines guard the
 * results that are dereferenced.
 */
#include "backend/Codec.h"
#include "backend/Envelope.h"
#include "backend/Forms.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using backend::FormDecoding;
using backend::FormPairs;

TEST(Codec, gzip_and_deflate_round_trip_and_carry_their_headers) {
    const std::string text = R"({"errorCode":0,"errorMsg":"获取成功"})";
    const auto gzipped = backend::gzip(text);
    ASSERT_GE(gzipped.size(), 2u);
    EXPECT_EQ(static_cast<unsigned char>(gzipped[0]), 0x1f);  // gzip magic
    // The cast matters where char is signed: 0x8b would otherwise compare as a negative number and
    // not match.
    EXPECT_EQ(static_cast<unsigned char>(gzipped[1]), 0x8b);
    // The same inflate call reads both wrappers, gzip here and zlib below, with no hint from the
    // caller.
    EXPECT_EQ(backend::inflate(gzipped), text);
    const auto zlibbed = backend::deflate(text);
    EXPECT_EQ(static_cast<unsigned char>(zlibbed[0]), 0x78);  // zlib header
    EXPECT_EQ(backend::inflate(zlibbed), text);
    // Empty text must come back as a success holding "", which is not the same as a refusal.
    EXPECT_EQ(backend::inflate(backend::gzip("")), "");
}

TEST(Codec, inflate_refuses_plain_and_cut_streams) {
    EXPECT_FALSE(backend::inflate("not compressed"));
    const auto gzipped = backend::gzip(std::string(1000, 'x'));
    // The first half still starts with a valid gzip header, so the refusal has to come from the
    // stream not reaching its end.
    EXPECT_FALSE(backend::inflate(std::string_view(gzipped).substr(0, gzipped.size() / 2)));
}

TEST(Codec, scramble_is_base64_with_every_odd_character_xored_by_the_key) {
    EXPECT_EQ(backend::scramble("", 7), "");
    // XOR with 0 changes nothing, so this is the bare base64. Odd positions count from zero, which
    // is why 'Y' and 'J' stay as they are under key 7.
    EXPECT_EQ(backend::scramble("abc", 0), "YWJj");
    // "YWJj" with the odd characters XORed with 7: 'W' ^ 7 = 'P', 'j' ^ 7 = 'm'.
    EXPECT_EQ(backend::scramble("abc", 7), "YPJm");
}

TEST(Envelope, builds_the_new_host_envelope_in_its_key_order) {
    // Compared as text, because nlohmann::json sorts keys by default and a parsed comparison would
    // not notice a changed order.
    EXPECT_EQ(backend::envelope(R"({"id":1})"), R"({"errorCode":0,"errorMsg":"","data":{"id":1}})");
    EXPECT_EQ(backend::envelope(), R"({"errorCode":0,"errorMsg":"","data":{}})");
    const auto failure = backend::errorEnvelope(1, "参数\"错误\"");
    EXPECT_EQ(failure, R"({"errorCode":1,"errorMsg":"参数\"错误\"","data":null})");
    EXPECT_EQ(nlohmann::json::parse(failure)["errorMsg"], "参数\"错误\"");
}

TEST(Forms, splits_form_bodies_in_order_with_or_without_decoding) {
    struct Case {
        const char* text;
        FormDecoding decoding;
        FormPairs expected;
    };
    // Pairs keep their order and repeats, so "b" appears twice. Percent decoding also turns "+"
    // into a blank but leaves malformed escapes such as "%zz" as they came, while Raw touches
    // nothing. "&flag&&k=" has four pieces: the two empty ones are dropped, and "flag" and "k"
    // both get an empty value.
    const Case cases[] = {
        {"method=GetWeather&city=%E5%8C%97+x&flag=1", FormDecoding::Percent,
         {{"method", "GetWeather"}, {"city", "北 x"}, {"flag", "1"}}},
        {"b=2&a=1&b=3", FormDecoding::Percent, {{"b", "2"}, {"a", "1"}, {"b", "3"}}},
        {"k=a+b%2", FormDecoding::Raw, {{"k", "a+b%2"}}},
        {"k=50%&x=%zz", FormDecoding::Percent, {{"k", "50%"}, {"x", "%zz"}}},
        {"&flag&&k=", FormDecoding::Percent, {{"flag", ""}, {"k", ""}}},
        // Senders that escape nothing: "&" and "=" inside a value split it.
        {"q=a&b=c=d", FormDecoding::Raw, {{"q", "a"}, {"b", "c=d"}}},
        {"", FormDecoding::Percent, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(backend::parseForm(c.text, c.decoding), c.expected) << c.text;
    }
}

TEST(Forms, parses_multipart_text_and_file_parts) {
    const std::string boundary = "14737809831466499882746641449";
    // The length is given because the data holds a NUL, at which a plain C string would stop after
    // 22 of the 26 bytes. The line break followed by "--" looks like the start of a delimiter and
    // must stay part of the file.
    const std::string jpeg("\xff\xd8\xff\xe0\r\n--not-a-boundary\0end", 26);
    const std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"uid\"\r\n\r\n42\r\n" +
                             "--" + boundary +
                             "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"a.jpg\"\r\n"
                             "Content-Type: image/jpeg\r\n\r\n" +
                             jpeg + "\r\n--" + boundary + "--\r\n";
    const auto contentType = "multipart/form-data; boundary=" + boundary;
    const auto found = backend::multipartBoundary(contentType);
    ASSERT_EQ(found, boundary);

    const auto parts = backend::parseMultipart(body, *found);
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    EXPECT_EQ((*parts)[0].name, "uid");
    // The line break before the next delimiter belongs to the delimiter, not to the value.
    EXPECT_EQ((*parts)[0].data, "42");
    EXPECT_FALSE((*parts)[0].filename);
    EXPECT_EQ((*parts)[1].name, "file");
    EXPECT_EQ((*parts)[1].filename, "a.jpg");
    EXPECT_EQ((*parts)[1].contentType, "image/jpeg");
    EXPECT_EQ((*parts)[1].data, jpeg);
    EXPECT_EQ((*parts)[1].headers.size(), 2u);
}

TEST(Forms, refuses_multipart_that_breaks_the_layout) {
    const std::string b = "B";
    const char* broken[] = {
        "no boundary at all",
        "--B\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv\r\n",  // never closed
        "--B\r\nContent-Disposition: form-data; name=\"k\"",                // headers never end
        "--BX",                                                             // junk after a boundary
    };
    for (const char* body : broken) {
        EXPECT_FALSE(backend::parseMultipart(body, b)) << body;
    }
    EXPECT_FALSE(backend::multipartBoundary("application/json"));
    EXPECT_FALSE(backend::multipartBoundary("multipart/form-data"));
    EXPECT_EQ(backend::multipartBoundary("multipart/form-data; boundary=\"q q\""), "q q");
}

TEST(Multipart, reads_a_body_whose_empty_preamble_ends_in_a_line_break) {
    const auto parts = backend::parseMultipart("\r\n--b\r\nContent-Disposition: form-data; name=\"k\"\r\n\r\nv"
                                               "\r\n--b--\r\n",
                                               "b");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 1u);
    EXPECT_EQ((*parts)[0].name, "k");
    EXPECT_EQ((*parts)[0].data, "v");
}

TEST(Multipart, reads_quoted_parameters_a_preamble_and_finds_parts_by_name) {
    // The semicolon and the escaped quotes sit inside the quoted file name, so neither may end the
    // parameter.
    const std::string body = "a preamble line\r\n"
                             "--b\r\nContent-Disposition: form-data; name=\"photo\"; filename=\"a;b \\\"c\\\".jpg\"\r\n"
                             "Content-Type: image/jpeg\r\nX-Extra: 1\r\n\r\nJPEG\r\n"
                             "--b\r\n\r\nno headers\r\n"
                             "--b--\r\nan epilogue";
    const auto parts = backend::parseMultipart(body, "b");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 2u);
    const auto* photo = backend::findPart(*parts, "photo");
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->filename, "a;b \"c\".jpg");
    EXPECT_EQ(photo->data, "JPEG");
    // Sent as "X-Extra": the lookup ignores case.
    EXPECT_EQ(photo->header("x-extra"), "1");
    EXPECT_EQ((*parts)[1].name, "");
    EXPECT_EQ((*parts)[1].data, "no headers");
    EXPECT_EQ(backend::findPart(*parts, "missing"), nullptr);
    EXPECT_FALSE(backend::parseMultipart(body, ""));
    // "filename" ends in "name" and comes first, so a plain substring search would return "x".
    EXPECT_EQ(backend::headerParameter("form-data; filename=\"x\"; name=\"k\"", "name"), "k");
}

}  // namespace
