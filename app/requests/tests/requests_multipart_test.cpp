/*
 * Checks the multipart/form-data uploads by rebuilding the expected body bytes and comparing them
 * with the request the test server recorded. The part builders and the closing line concatenate,
 * in part order, into a whole body, so a moved part, a lost CRLF or a changed part header fails
 * the comparison. The fixture routes the upload endpoints before a test body runs, and last() has
 * to be read after the upload it is meant to describe. Later tests cover absent bytes, video
 * files, error replies and data that contains the boundary itself.
 */
#include <gtest/gtest.h>

#include "RequestsFixture.h"
#include "app/requests/PublicForm_SendImageRequest.h"
#include "app/util/Utility.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/SearchPaths.h"
#include "platform/ui/geometry/Color.h"
#include "platform/ui/image/Image.h"

using namespace requests_test;

namespace {

const std::string kBoundary = "14737809831466499882746641449";
const std::string kUploadOk = R"({"errorCode":0,"errorMsg":"","data":{"url":"u"}})";

// The empty line after the header ends the part's headers, and the last CRLF belongs to the
// delimiter that follows, not to the value.
std::string textPart(const std::string& name, const std::string& value) {
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
}

// The bytes travel in a std::string, which carries its length, so zero bytes and line breaks
// inside a file survive the concatenation.
std::string filePart(const std::string& name, const std::string& file, const std::string& type,
                     const std::string& bytes) {
    return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + file +
           "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes + "\r\n";
}

// Built from kBoundary during initialisation, so it must stay below it: constants in one source
// file are initialised in the order they are defined.
const std::string kClosing = "--" + kBoundary + "--\r\n";

class MultipartTest : public RequestsFixture {
protected:
    // These are defaults. A test that needs another answer routes the same host, method and path
    // again before it uploads.
    MultipartTest() {
        server.route("host.new", "POST", "/ucenter/user/avatar", backend::Reply::json(kUploadOk));
        server.route("host.new", "POST", "/disclosure/main/uploadimage", backend::Reply::json(kUploadOk));
        server.route("host.trafficUpload", "POST", "/api/usercenter/file_upload", backend::Reply::json(kUploadOk));
    }
    // Suits only uploads that use the fixed boundary. Counting the Content-Length values catches a
    // header sent twice, which reading a single value could miss.
    void expectHeaders(const backend::RecordedRequest& request) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.header("Content-Type"), "multipart/form-data; boundary=" + kBoundary);
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        EXPECT_EQ(request.headerValues("Content-Length").size(), 1u);
    }

    std::shared_ptr<const ui::Image> picture = ui::Image::filled(40, 30, ui::Color(0.2, 0.5, 0.8, 1.0));
    PublicForm_SendImageRequest uploader;
};

}  // namespace

TEST_F(MultipartTest, TheAvatarUploadIsTheBoundaryLayoutByteForByteWithAJpegAtQualityPointThree) {
    EXPECT_EQ(uploader.updateloadUserHeadImage("42", picture), base::json::parse(kUploadOk));
    const auto request = last();
    const std::string jpeg = *picture->jpegRepresentation(0.3);
    // Without this check the body comparison below could pass for an upload encoded at some other
    // quality, if the encoder gave the same bytes for both.
    ASSERT_NE(jpeg, *picture->jpegRepresentation(0.9));  // the quality shows in the bytes
    EXPECT_EQ(request.target, "/ucenter/user/avatar");
    EXPECT_EQ(request.body, textPart("uid", "42") + textPart("sign", Utility::settingSign(base::Value("42"))) +
                                filePart("imgFile", "image.jpg", "image/jpeg", jpeg) + kClosing);
    expectHeaders(request);
    const auto parts = request.multipartParts();
    ASSERT_TRUE(parts);
    // Parts keep body order: uid is 0, sign is 1 and the picture is 2, which is the index used
    // below.
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ((*parts)[2].filename, "image.jpg");
    EXPECT_TRUE(ui::Image::imageWithData((*parts)[2].data) != nullptr);
}

TEST_F(MultipartTest, TipOffAndTrafficUploadsNameTheirPartsForTheirEndpoints) {
    const std::string sign = Utility::settingSign(base::Value("7"));
    const std::string jpeg = *picture->jpegRepresentation(0.3);

    EXPECT_EQ(uploader.uploadUserHeadPhotoImage("7", picture, "http://api.quvimarsk.test/disclosure/main/uploadimage"),
              base::json::parse(kUploadOk));
    // The file part is "imgfile" here but "imgFile" in the avatar upload. The comparison is
    // case-sensitive, so the two spellings must not be merged.
    EXPECT_EQ(last().body, textPart("uid", "7") + textPart("sign", sign) +
                               filePart("imgfile", "image.jpg", "image/jpeg", jpeg) + kClosing);

    // The explicit length is needed because of the zero byte at index 3. Built from the bare
    // literal, the string would stop after "ID3" and the test would no longer cover binary data.
    const std::string recording("ID3\x00\x01mp3 bytes\r\n--", 16);
    // The last two arguments are category, then file type, while the body carries them the other
    // way round: filetype "2" comes before category "road".
    EXPECT_EQ(uploader.uploadAudioToUid("7", base::toData(recording), "road", "2"), base::json::parse(kUploadOk));
    EXPECT_EQ(last().role, "host.trafficUpload");
    EXPECT_EQ(last().body, textPart("uid", "7") + textPart("sign", sign) + textPart("filetype", "2") +
                               textPart("category", "road") + filePart("file", "audio.mp3", "audio/mp3", recording) +
                               kClosing);
    expectHeaders(last());

    EXPECT_EQ(uploader.uploadPhotoImageToUid("7", picture, "accident", "1"), base::json::parse(kUploadOk));
    EXPECT_EQ(last().target, "/api/usercenter/file_upload");
    EXPECT_EQ(last().body, textPart("uid", "7") + textPart("sign", sign) + textPart("filetype", "1") +
                               textPart("category", "accident") +
                               filePart("file", "image.jpg", "image/jpeg", jpeg) + kClosing);
}

TEST_F(MultipartTest, WithoutPictureBytesOnlyTheTextPartsAndTheClosingLineGo) {
    // No picture, and a picture of no pixels, which the JPEG encoder refuses.
    const auto empty = ui::Image::filled(0, 0, ui::Color(0.2, 0.5, 0.8, 1.0));
    ASSERT_TRUE(empty);
    const auto emptyJpeg = empty->jpegRepresentation(0.3);
    // Establishes that this picture really yields no bytes, by either form the encoder may use.
    // Otherwise the second pass of the loop would test an ordinary upload.
    ASSERT_TRUE(!emptyJpeg || emptyJpeg->empty());
    for (const auto& image : {std::shared_ptr<const ui::Image>(), empty}) {
        uploader.updateloadUserHeadImage("42", image);
        // The file part is left out altogether, rather than sent with a filename and an empty
        // body.
        EXPECT_EQ(last().body,
                  textPart("uid", "42") + textPart("sign", Utility::settingSign(base::Value("42"))) + kClosing);
        expectHeaders(last());
    }
    const std::string sign = Utility::settingSign(base::Value("7"));
    uploader.uploadPhotoImageToUid("7", empty, "road", "1");
    EXPECT_EQ(last().body, textPart("uid", "7") + textPart("sign", sign) + textPart("filetype", "1") +
                               textPart("category", "road") + kClosing);
    // An empty recording has no bytes either.
    uploader.uploadAudioToUid("7", base::toData(std::string()), "road", "2");
    EXPECT_EQ(last().body, textPart("uid", "7") + textPart("sign", sign) + textPart("filetype", "2") +
                               textPart("category", "road") + kClosing);
}

TEST_F(MultipartTest, TheVideoUploadSendsTheFileOrJustItsTypeAndAnEmptyDictionaryForAReplyThatIsNotJson) {
    const std::string path = fnd::temporaryDirectory() + "/clip.mp4";
    // The literal is split because "f" is a hex digit and would otherwise be read as part of \x18.
    // The length is 4 size bytes plus the 8 characters of "ftypmp42", 12 in all.
    const std::string video = std::string("\x00\x00\x00\x18" "ftypmp42", 12);
    ASSERT_TRUE(fnd::writeDataToFile(std::string_view(video), path, fnd::Atomically::Yes));
    EXPECT_EQ(uploader.updateloadBaoLiaoVedio(path), *base::json::parse(kUploadOk));
    // The part is named test2.mp4 although the file on disk is clip.mp4, so the name sent does not
    // come from the path.
    EXPECT_EQ(last().body, textPart("type", "video") + filePart("imgfile", "test2.mp4", "video/mp4", video) + kClosing);

    server.route("host.new", "POST", "/disclosure/main/uploadimage", backend::Reply::html("<html>413</html>", 413));
    // Two conditions meet in this call: the missing file reduces the body to its type part, and
    // the HTML reply turns the result into an empty dictionary.
    EXPECT_EQ(uploader.updateloadBaoLiaoVedio(path + ".missing"), base::Value(base::Dictionary()));
    EXPECT_EQ(last().body, textPart("type", "video") + kClosing);
}

TEST_F(MultipartTest, AJsonReplyIsReturnedWhateverItsStatus) {
    server.route("host.new", "POST", "/ucenter/user/avatar",
                 backend::Reply::json(R"({"errorCode":500,"errorMsg":"图片过大"})", 500));
    EXPECT_EQ(uploader.updateloadUserHeadImage("42", picture),
              base::json::parse(R"({"errorCode":500,"errorMsg":"图片过大"})"));
    // A reset connection brings no reply to parse, so the result is nullopt, unlike the status 500
    // above whose JSON is still returned.
    server.route("host.new", "POST", "/ucenter/user/avatar", backend::Reply{.fault = backend::Fault::Reset});
    EXPECT_EQ(uploader.updateloadUserHeadImage("42", picture), std::nullopt);
}

TEST_F(MultipartTest, ARecordingThatContainsTheFixedBoundaryGoesUnderAFreshOneAbsentFromItsData) {
    // An MP3 whose bytes happen to hold the fixed boundary would end its part early.
    const std::string recording = "\xFF\xFB" + std::string("--") + kBoundary + "--\r\ntail";
    ASSERT_TRUE(uploader.uploadAudioToUid("7", base::toData(recording), "traffic", "audio"));
    const auto request = last();
    const std::string contentType = request.header("Content-Type").value_or("");
    const std::string prefix = "multipart/form-data; boundary=";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test,
    // and the substr below may then cut at the prefix length.
    ASSERT_EQ(contentType.rfind(prefix, 0), 0u);
    const std::string boundary = contentType.substr(prefix.size());
    EXPECT_NE(boundary, kBoundary);
    EXPECT_EQ(recording.find(boundary), std::string::npos);
    // The 6 is two dashes before the boundary, two after it and the CRLF, so the slice is exactly
    // the closing line whatever the boundary's length.
    EXPECT_EQ(request.body.substr(request.body.size() - boundary.size() - 6), "--" + boundary + "--\r\n");
    const auto parts = request.multipartParts();
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 5u);
    // The recording must come back whole, including its "tail" after the embedded closing line.
    // Index 4 follows uid, sign, filetype and category.
    EXPECT_EQ((*parts)[4].data, recording);
    EXPECT_EQ((*parts)[3].data, "traffic");

    // The next upload without the boundary in its data is back on the fixed one.
    ASSERT_TRUE(uploader.uploadAudioToUid("7", base::toData(std::string("\xFF\xFB plain", 8)), "traffic", "audio"));
    // expectHeaders compares with the fixed boundary, so this fails if the replacement boundary
    // were kept for later uploads.
    expectHeaders(last());
}
