/*
 * Records how a request ended: with a response, which includes statuses such as 404, or with a
 * network error. Setting done_ is what lets a waiting routine resume.
 */
#include "platform/services/WebClient.h"

namespace plimble {

void WebRequest::CompleteWithResponse(long status, std::string body, std::shared_ptr<const Texture> picture,
                                      std::string decodeError) {
    done_ = true;
    status_ = status;
    body_ = std::move(body);
    picture_ = std::move(picture);
    error_ = std::move(decodeError);
}

void WebRequest::CompleteWithNetworkError(std::string error) {
    done_ = true;
    networkError_ = true;
    error_ = std::move(error);
}

}  // namespace plimble
