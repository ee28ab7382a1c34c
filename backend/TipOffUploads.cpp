/*
 * Takes the photo of a multipart form post, keeps its bytes as a row of the uploads table and
 * answers with the address a second route serves them from. Both routes share one store object,
 * held alive by the lambdas registered on the server. An upload writes its row under a fresh
 * number, the address carries that number as its id, and the photo route finds the row by it.
 * Requests the store does not answer itself, such as a video within its limit or an unknown id, go
 * on to the reply files.
 */
#include "backend/TipOffUploads.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "backend/Forms.h"
#include "backend/internal/JsonBody.h"
#include "backend/Multipart.h"
#include "backend/RecordedRequest.h"
#include "backend/Server.h"
#include "backend/StateStore.h"

namespace backend {

namespace {

constexpr const char* kPhotoPath = "/disclosure/photo/uploaded";

// The photos live in the server's state store (its uploads table), so a
// tip-off posted with one shows it after a restart too; the newest
// kMaxPhotos are kept.
class PhotoStore {
public:
    explicit PhotoStore(std::shared_ptr<StateStore> state) : state_(std::move(state)) {}

    Reply upload(const RecordedRequest& request) {
        const auto parts = request.multipartParts();
        if (!parts) return Reply::passToFiles();
        if (const MultipartPart* type = findPart(*parts, "type"); type && type->data == "video") {
            // The form's fields take a few hundred bytes beside the video.
            if (request.body.size() > TipOffUploads::kMaxVideoBytes + 64 * 1024) return refusal("视频不能超过 30 MB");
            return Reply::passToFiles();
        }
        const MultipartPart* file = findPart(*parts, "imgfile");
        if (!file || file->data.empty()) return refusal("没有图片");
        if (file->data.size() > TipOffUploads::kMaxPhotoBytes) return refusal("图片不能超过 2 MB");
        std::int64_t id = 0;
        {
            // The number, the new row and the clean-up belong to one transaction, so a stored
            // photo and the removal of the ones it pushes out take effect together.
            StateStore::Transaction transaction(*state_);
            id = transaction.next("tipoff_photo", 1);
            transaction.execute("INSERT INTO uploads (id, content_type, bytes) VALUES (?, ?, ?)",
                                {id, file->contentType.empty() ? std::string("image/jpeg") : file->contentType,
                                 StateStore::Bytes{file->data}});
            // The bound is counted from the new id: storing photo 70 deletes the ids up to 6 and
            // leaves at most the 64 ids 7 to 70.
            transaction.execute("DELETE FROM uploads WHERE id <= ?", {id - TipOffUploads::kMaxPhotos});
            transaction.commit();
        }
        // Built from the Host header, so the client gets the photo back under the name it used for
        // the upload.
        const std::string address =
            "http://" + request.header("Host").value_or("localhost") + kPhotoPath + "?id=" + std::to_string(id);
        nlohmann::json data = nlohmann::json::object();
        data["imgfile"] = address;
        data["url"] = address;
        return jsonEnvelope(0, "", std::move(data));
    }

    Reply photo(const RecordedRequest& request) const {
        const std::string wanted = formValue(request.queryPairs(), "id");
        StateStore::Transaction transaction(*state_);
        // The stored id is compared as text, so "07" or "7x" finds no row instead of being read as
        // 7.
        const auto rows = transaction.query("SELECT content_type, bytes FROM uploads WHERE CAST(id AS TEXT) = ?", {wanted});
        if (rows.empty()) return Reply::passToFiles();
        return Reply{.contentType = rows.front().text(0), .body = rows.front().text(1)};
    }

private:
    static Reply refusal(const std::string& message) { return jsonEnvelope(1, message); }

    std::shared_ptr<StateStore> state_;
};

}  // namespace

void TipOffUploads::install(Server& server) {
    auto store = std::make_shared<PhotoStore>(server.state());
    server.handle("host.new", "POST", "/disclosure/main/uploadimage",
                  [store](const RecordedRequest& request) { return store->upload(request); });
    server.handle("host.new", "GET", kPhotoPath,
                  [store](const RecordedRequest& request) { return store->photo(request); });
}

}  // namespace backend
