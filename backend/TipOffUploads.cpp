#include "backend/TipOffUploads.h"

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "backend/Forms.h"
#include "backend/JsonBody.h"
#include "backend/Multipart.h"
#include "backend/RecordedRequest.h"
#include "backend/Server.h"

namespace backend {

namespace {

constexpr const char* kPhotoPath = "/disclosure/photo/uploaded";

struct Photo {
    int id = 0;
    std::string contentType;
    std::string bytes;
};

class PhotoStore : public std::enable_shared_from_this<PhotoStore> {
public:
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
        int id = 0;
        {
            std::lock_guard lock(mutex_);
            id = ++serial_;
            photos_.push_back({id, file->contentType.empty() ? "image/jpeg" : file->contentType, file->data});
            while (photos_.size() > static_cast<std::size_t>(TipOffUploads::kMaxPhotos)) photos_.pop_front();
        }
        const std::string address =
            "http://" + request.header("Host").value_or("localhost") + kPhotoPath + "?id=" + std::to_string(id);
        nlohmann::json data = nlohmann::json::object();
        data["imgfile"] = address;
        data["url"] = address;
        return jsonEnvelope(0, "", std::move(data));
    }

    Reply photo(const RecordedRequest& request) const {
        const std::string wanted = formValue(request.queryPairs(), "id");
        std::lock_guard lock(mutex_);
        for (const auto& photo : photos_) {
            if (std::to_string(photo.id) == wanted) {
                return Reply{.contentType = photo.contentType, .body = photo.bytes};
            }
        }
        return Reply::passToFiles();
    }

private:
    static Reply refusal(const std::string& message) { return jsonEnvelope(1, message); }

    mutable std::mutex mutex_;
    std::deque<Photo> photos_;
    int serial_ = 0;
};

}  // namespace

void TipOffUploads::install(Server& server) {
    auto store = std::make_shared<PhotoStore>();
    server.handle("host.new", "POST", "/disclosure/main/uploadimage",
                  [store](const RecordedRequest& request) { return store->upload(request); });
    server.handle("host.new", "GET", kPhotoPath,
                  [store](const RecordedRequest& request) { return store->photo(request); });
}

}  // namespace backend
