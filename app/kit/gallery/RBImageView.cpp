/*
 * Keeps one picture view and one download in step with the address last set. setImageUrl first
 * cancels what runs, then either shows cached bytes at once or opens a connection whose callbacks
 * gather bytes in imageData_ until it finishes or fails. The callbacks compare their connection
 * with imageConnection_, so one that was dropped no longer changes the view. Both endings and a
 * cancel go through dropDownload, which leaves the bytes, reply and connection empty for the next
 * address.
 */
#include "app/kit/gallery/RBImageView.h"

#include "app/kit/gallery/WeakConnectionDelegate.h"
#include "app/storage/cache/RBCache.h"
#include "platform/net/URL.h"
#include "platform/net/URLConnection.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLResponse.h"
#include "platform/ui/controls/SmallControls.h"
#include "platform/ui/views/ImageView.h"

std::shared_ptr<RBImageView> RBImageView::initWithFrame(const ui::Rect& frame) {
    return adopt(new RBImageView(frame));
}

std::shared_ptr<RBImageView> RBImageView::initWithCoder(const ui::Rect& frame) {
    auto view = initWithFrame(frame);
    view->defaultImg_ = ui::Image::imageNamed(kFallbackImageName);
    // setImage uses imageView_, which didCreate makes, so didCreate must have run by this point.
    view->setImage(view->defaultImg_);
    return view;
}

void RBImageView::didCreate() {
    ui::View::didCreate();
    setBackgroundColor(ui::Color::clearColor());
    setClearsContextBeforeDrawing(true);
    imageView_ = ui::ImageView::create(bounds());
    imageView_->setName("rbImage");
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    imageView_->setClearsContextBeforeDrawing(true);
    addSubview(imageView_);
}

const std::shared_ptr<ui::ActivityIndicatorView>& RBImageView::activityIndcator() {
    if (!activityIndcator_) {
        activityIndcator_ = ui::ActivityIndicatorView::create(ui::ActivityIndicatorViewStyle::Gray);
        activityIndcator_->setName("rbSpinner");
        activityIndcator_->setHidesWhenStopped(true);
        addSubview(activityIndcator_);
    }
    const ui::Size size = bounds().size;
    // Worked out from the present bounds on each call, so a view resized from 100 by 60 to 200 by
    // 60 moves its spinner from (50, 30) to (100, 30) at the next call.
    activityIndcator_->setCenter({size.width / 2, size.height / 2});
    return activityIndcator_;
}

ui::ImagePtr RBImageView::image() const { return imageView_->image(); }

void RBImageView::setImage(ui::ImagePtr image) {
    imageView_->setImage(std::move(image));
    // Copied from bounds() with each picture, so the picture view takes up a changed size here. A
    // running download is left alone and may replace this picture when it finishes.
    imageView_->setFrame(bounds());
    imageView_->setNeedsDisplay();
    setNeedsDisplay();
}

void RBImageView::setImageUrl(std::string address) {
    // The download for the previous address must not add its bytes to the
    // new one's.
    cancelDownload();
    imageUrl_ = std::move(address);
    // Only a file that holds bytes counts; an empty one is fetched again.
    if (auto cached = RBCache::readFromCacheFileForURL(imageUrl_); cached && !cached->empty()) {
        setImage(ui::Image::imageWithData(base::toString(*cached)));
        return;
    }
    activityIndcator()->startAnimating();
    imageData_.clear();
    imageData_.reserve(1000);
    auto forwarder = std::make_shared<WeakConnectionDelegate<RBImageView>>(sharedFromThis<RBImageView>());
    imageConnection_ = net::URLConnection::create(net::URLRequest(net::URL::withString(imageUrl_)), forwarder);
}

void RBImageView::connectionDidReceiveResponse(net::URLConnection& connection,
                                               const std::shared_ptr<const net::URLResponse>& response) {
    if (&connection != imageConnection_.get()) return;
    imageResponse_ = response;
    // A redirect's reply came first: only the last reply's bytes count.
    imageData_.clear();
}

void RBImageView::connectionDidReceiveData(net::URLConnection& connection, const base::Data& data) {
    if (&connection != imageConnection_.get()) return;
    imageData_.insert(imageData_.end(), data.begin(), data.end());
}

void RBImageView::connectionDidFinishLoading(net::URLConnection& connection) {
    if (&connection != imageConnection_.get()) return;
    auto keepAlive = sharedFromThis<RBImageView>();
    activityIndcator()->stopAnimating();
    const int status = net::statusCodeOf(imageResponse_.get());
    if (status == 200 && !imageData_.empty()) {
        const std::string bytes = base::toString(imageData_);
        if (auto picture = ui::Image::imageWithData(bytes)) {
            setImage(picture);
            // Stored only once the bytes have decoded. imageUrl_ is still this download's address,
            // because setImageUrl cancels the old connection before it changes the address.
            RBCache::writeAsCacheFileForURL(imageUrl_, imageData_);
        } else {
            // Bytes that are no picture are neither shown nor kept.
            showFallback();
        }
    } else if (status == 200) {
        // A 200 with an empty body keeps the picture already shown; the fallback fills in only
        // when there is none.
        if (!image()) showFallback();
    } else {
        showFallback();
    }
    dropDownload();
}

void RBImageView::connectionDidFailWithError(net::URLConnection& connection, const fnd::Error&) {
    if (&connection != imageConnection_.get()) return;
    activityIndcator()->stopAnimating();
    dropDownload();
}

void RBImageView::showFallback() { setImage(ui::Image::imageNamed(kFallbackImageName)); }

void RBImageView::cancelDownload() {
    if (imageConnection_) imageConnection_->cancel();
    // Tests the field, not activityIndcator(), which would make a spinner just to stop it.
    if (activityIndcator_) activityIndcator_->stopAnimating();
    dropDownload();
}

// Forgets the download without cancelling it. Releasing the connection may destroy the object a
// callback was handed, so the callbacks do this last.
void RBImageView::dropDownload() {
    imageData_.clear();
    imageResponse_.reset();
    imageConnection_.reset();
}
