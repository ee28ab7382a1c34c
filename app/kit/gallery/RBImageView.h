#pragma once

// A view that shows the picture at a network address: from the downloaded
// picture file cache (RBCache) when it holds the address, else downloaded
// over the view's own connection with a spinner and then stored there. A
// reply other than 200 shows the fallback picture "voteidbgimage.png"; a
// failed download keeps the picture shown. A new address cancels the
// download still running for the old one, so its bytes never mix in.
// Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "platform/base/Value.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/views/View.h"

namespace fnd {
struct Error;
}
namespace net {
class URLConnection;
class URLResponse;
}  // namespace net
namespace ui {
class ActivityIndicatorView;
class ImageView;
}  // namespace ui

class RBImageView : public ui::View {
public:
    static constexpr const char* kFallbackImageName = "voteidbgimage.png";

    // initWithFrame:
    static std::shared_ptr<RBImageView> initWithFrame(const ui::Rect& frame);
    static std::shared_ptr<RBImageView> create(const ui::Rect& frame) { return initWithFrame(frame); }
    // initWithCoder: (from an interface file): the fallback picture is the
    // default image and shows at once. The platform builds interface files
    // in code, so the frame stands for the coder.
    static std::shared_ptr<RBImageView> initWithCoder(const ui::Rect& frame);
    std::string className() const override { return "RBImageView"; }

    const std::string& imageUrl() const { return imageUrl_; }
    void setImageUrl(std::string address);
    ui::ImagePtr image() const;
    void setImage(ui::ImagePtr image);
    const ui::ImagePtr& defaultImg() const { return defaultImg_; }
    void setDefaultImg(ui::ImagePtr image) { defaultImg_ = std::move(image); }

    // The setters only replace the stored value (a view already shown stays
    // where it is until the caller moves it).
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    void setImageView(std::shared_ptr<ui::ImageView> view) { imageView_ = std::move(view); }
    // Made on first use; every call centres it.
    const std::shared_ptr<ui::ActivityIndicatorView>& activityIndcator();
    void setActivityIndcator(std::shared_ptr<ui::ActivityIndicatorView> spinner) {
        activityIndcator_ = std::move(spinner);
    }
    const std::shared_ptr<net::URLConnection>& imageConnection() const { return imageConnection_; }
    void setImageConnection(std::shared_ptr<net::URLConnection> connection) {
        imageConnection_ = std::move(connection);
    }
    // The running download's bytes and response.
    const base::Data& imageData() const { return imageData_; }
    void setImageData(base::Data data) { imageData_ = std::move(data); }
    const std::shared_ptr<const net::URLResponse>& imageResponse() const { return imageResponse_; }
    void setImageResponse(std::shared_ptr<const net::URLResponse> response) { imageResponse_ = std::move(response); }

    // The connection's calls.
    void connectionDidReceiveResponse(net::URLConnection& connection,
                                      const std::shared_ptr<const net::URLResponse>& response);
    void connectionDidReceiveData(net::URLConnection& connection, const base::Data& data);
    void connectionDidFinishLoading(net::URLConnection& connection);
    void connectionDidFailWithError(net::URLConnection& connection, const fnd::Error& error);

protected:
    explicit RBImageView(const ui::Rect& frame) : ui::View(frame) {}
    void didCreate() override;

private:
    void cancelDownload();
    void dropDownload();
    void showFallback();

    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::ActivityIndicatorView> activityIndcator_;
    std::string imageUrl_;
    base::Data imageData_;
    std::shared_ptr<const net::URLResponse> imageResponse_;
    std::shared_ptr<net::URLConnection> imageConnection_;
    ui::ImagePtr defaultImg_;
};
