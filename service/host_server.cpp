#include "service/host_server.h"

#include "online/login_request.h"
#include "service/html_pages.h"
#include "service/request_parsing.h"
#include "service/shop_routes.h"
#include "service/upload_routes.h"

#include <httplib.h>

#include <QHostAddress>

#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace vtl::service {
namespace {

constexpr char kHtml[] = "text/html; charset=utf-8";
constexpr char kXml[] = "application/xml; charset=utf-8";
constexpr char kText[] = "text/plain; charset=utf-8";

QString param(const httplib::Request& request, const char* name) {
  return QString::fromUtf8(request.get_param_value(name));
}

void sendHtml(httplib::Response& response, int status, const QString& html) {
  response.status = status;
  response.set_content(html.toStdString(), kHtml);
}

void sendXml(httplib::Response& response, const QString& xml) {
  response.status = 200;
  response.set_content(xml.toStdString(), kXml);
}

void refuse(httplib::Response& response, int status, const QString& reason) {
  sendHtml(response, status, ErrorPage(status, reason));
}

QString hostAuthority(const QString& listen, int port) {
  QString host = listen;
  const QHostAddress address(listen);
  if (address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6 || address == QHostAddress::Any) {
    host = QStringLiteral("127.0.0.1");
  } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
    host = QLatin1Char('[') + listen + QLatin1Char(']');
  }
  return host + QLatin1Char(':') + QString::number(port);
}

// Cart packages and cover pictures posted to the price page.
constexpr qint64 kPackageBodyBytes = qint64(34) << 20;

}  // namespace

qint64 HostServer::bodyLimit(const httplib::Request& request) const {
  if (request.method == "PUT" && request.path.rfind("/upload/", 0) == 0) return settings_.uploadChunkBytes;
  if (request.method == "POST" && (request.path == "/Upload_ASHX/AddProToCart.ashx" || request.path == "/Pro_Price.aspx")) {
    return kPackageBodyBytes;
  }
  return settings_.maxBodyBytes;
}

HostServer::HostServer(HostSettings settings, UserStore& users, const CatalogueStore& catalogue,
                       HostDatabase& database)
    : settings_(std::move(settings)),
      users_(users),
      catalogue_(catalogue),
      server_(std::make_unique<httplib::Server>()),
      catalogueText_(catalogue.catalogueDocument()),
      tickets_(database, settings_.ticketMinutes),
      uploads_(database, settings_.dataFolder,
               UploadLimits{settings_.maxUploadBytes, settings_.uploadChunkBytes, settings_.maxUnfinishedUploads}),
      prices_(database),
      cart_(database, prices_, settings_.dataFolder),
      sessions_(database) {
  const auto threads = static_cast<size_t>(settings_.threads);
  server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  // The largest body any route takes; each route's own bound is checked
  // before its body is read (see bodyLimit).
  server_->set_payload_max_length(static_cast<size_t>(
      std::max({settings_.maxBodyBytes, qint64(settings_.uploadChunkBytes), kPackageBodyBytes})));
  server_->set_read_timeout(settings_.timeoutSeconds, 0);
  server_->set_write_timeout(settings_.timeoutSeconds, 0);
  server_->set_keep_alive_timeout(settings_.timeoutSeconds);
  server_->set_keep_alive_max_count(1000);
  // Headers and body go out in separate writes: without this, small answers
  // wait for the peer's delayed acknowledgement (about 40 ms).
  server_->set_tcp_nodelay(true);
}

HostServer::~HostServer() = default;

int HostServer::bind(QString& error) {
  if (!uploads_.recover(error)) return -1;
  if (!prices_.load(settings_.priceFile.isEmpty() ? BundledPriceFile() : settings_.priceFile, error)) return -1;
  const std::string listen = settings_.listen.toStdString();
  int port = settings_.port;
  if (port == 0) {
    port = server_->bind_to_any_port(listen);
  } else if (!server_->bind_to_port(listen, port)) {
    port = -1;
  }
  if (port <= 0) {
    error = QStringLiteral("cannot listen on ") + settings_.listen + QLatin1Char(':') +
            QString::number(settings_.port);
    return -1;
  }
  publicUrl_ = settings_.publicUrl.isEmpty()
                   ? QStringLiteral("http://") + hostAuthority(settings_.listen, port)
                   : settings_.publicUrl;
  addRoutes();
  return port;
}

bool HostServer::run() { return server_->listen_after_bind(); }

void HostServer::stop() { server_->stop(); }

bool HostServer::isRunning() const { return server_->is_running(); }

void HostServer::addRoutes() {
  httplib::Server& s = *server_;

  // The login request carries a multipart Content-Type over a body that is not
  // framed into parts; the host has no multipart endpoint, so every body is
  // taken as it stands. The request is ours to change here: the library hands
  // it to this hook before it reads the body.
  s.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    // Bodies are bounded per route before they are read; a body without a
    // length is refused (only the upload could need one, and it has a length).
    const bool chunked = request.has_header("Transfer-Encoding");
    const qint64 length = request.has_header("Content-Length")
                              ? QByteArray::fromStdString(request.get_header_value("Content-Length")).toLongLong()
                              : 0;
    if (chunked || length > bodyLimit(request)) {
      refuse(response, chunked ? 411 : 413, chunked ? QStringLiteral("请求须注明长度") : QStringLiteral("请求内容太大"));
      response.set_header("Connection", "close");
      return httplib::Server::HandlerResponse::Handled;
    }
    auto& mutableRequest = const_cast<httplib::Request&>(request);
    const auto it = mutableRequest.headers.find("Content-Type");
    if (it != mutableRequest.headers.end() && it->second.rfind("multipart/", 0) == 0) {
      it->second = "application/octet-stream";
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  s.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (!response.body.empty()) return;
    switch (response.status) {
      case 404: refuse(response, 404, QStringLiteral("没有这个页面")); break;
      case 413: refuse(response, 413, QStringLiteral("请求内容太大")); break;
      case 400: refuse(response, 400, QStringLiteral("请求格式不正确")); break;
      default: refuse(response, response.status, QStringLiteral("无法处理这个请求")); break;
    }
  });

  s.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
    refuse(response, 500, QStringLiteral("服务器内部错误"));
  });

  if (settings_.logRequests) {
    // Method, path and status only: bodies and queries may carry a password.
    s.set_logger([](const httplib::Request& request, const httplib::Response& response) {
      std::fprintf(stderr, "%s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
  }

  s.Get("/", [](const httplib::Request&, httplib::Response& response) { sendHtml(response, 200, HomePage()); });

  s.Post(online::kValidatePath, [this](const httplib::Request& request, httplib::Response& response) {
    const auto credentials =
        DecodeLoginBody(settings_.scrambleKey, QByteArray::fromStdString(request.body));
    if (!credentials) {
      response.status = 400;
      response.set_content("false", kText);
      return;
    }
    const bool valid = users_.verify(credentials->user, credentials->password);
    response.status = 200;
    response.set_content(valid ? "true" : "false", kText);
    // The ticket proves the login to the upload and cart requests that follow.
    if (valid) {
      if (const auto ticket = tickets_.issue(UserNameKey(credentials->user))) {
        response.set_header(kTicketHeader, ticket->toStdString());
      }
    }
  });

  AddUploadRoutes(s, tickets_, uploads_);
  AddShopRoutes(s, ShopServices{users_, tickets_, uploads_, cart_, sessions_, prices_});

  s.Get("/registe.aspx", [](const httplib::Request&, httplib::Response& response) {
    sendHtml(response, 200, RegistrationPage({}));
  });

  s.Post("/registe.aspx", [this](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("name") || !request.has_param("password") || !request.has_param("password2")) {
      sendHtml(response, 400, RegistrationPage({QString(), QStringLiteral("请填写用户名和两次密码"), false}));
      return;
    }
    const QString name = param(request, "name");
    const QString password = param(request, "password");
    const QString reason = CheckRegistration(name, password, param(request, "password2"));
    if (!reason.isEmpty()) {
      sendHtml(response, 400, RegistrationPage({name, reason, false}));
      return;
    }
    switch (users_.add(name, password)) {
      case AddUserResult::Added:
        sendHtml(response, 200,
                 RegistrationPage({name, QStringLiteral("注册成功！现在可以用 ") + name +
                                             QStringLiteral(" 登录 Folimora 上传相册了。"),
                                   true}));
        return;
      case AddUserResult::NameTaken:
        sendHtml(response, 409,
                 RegistrationPage({name, QStringLiteral("用户名“") + name + QStringLiteral("”已被注册，请换一个"), false}));
        return;
      case AddUserResult::StorageFailed:
        sendHtml(response, 503, RegistrationPage({name, QStringLiteral("暂时无法注册，请稍后再试"), false}));
        return;
    }
  });

  s.Get("/softwareconnect.ashx", [this](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("id")) return refuse(response, 400, QStringLiteral("缺少 id"));
    if (request.get_param_value("id") != "0") return refuse(response, 404, QStringLiteral("没有这个程序"));
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("root");
    root.append_child("version").text().set(settings_.latestVersion.toUtf8().constData());
    root.append_child("masterupdate").text().set(settings_.mandatoryUpdate ? "1" : "0");
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    response.set_content(out.str(), kXml);
  });

  s.Get("/catalogue.xml", [this](const httplib::Request&, httplib::Response& response) {
    sendXml(response, catalogueText_);
  });

  auto sendProduct = [this](httplib::Response& response, const QString& idText) {
    const std::optional<int> id = ParseProductId(idText);
    if (!id) return refuse(response, 400, QStringLiteral("产品编号不正确"));
    const CatalogueProduct* product = catalogue_.product(*id);
    if (!product) return refuse(response, 404, QStringLiteral("没有这个产品"));
    sendXml(response, catalogue_.productDescription(*product, publicUrl_));
  };
  s.Get(R"(/product/([^/]*)\.xml)", [sendProduct](const httplib::Request& request, httplib::Response& response) {
    sendProduct(response, QString::fromStdString(request.matches[1]));
  });
  s.Get("/makeonelikethis.aspx", [sendProduct](const httplib::Request& request, httplib::Response& response) {
    if (!request.has_param("id")) return refuse(response, 400, QStringLiteral("缺少产品编号"));
    sendProduct(response, param(request, "id"));
  });

  s.Get(R"(/template/([^/]*)\.tpt)", [this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<QString> id = ParseTemplateId(QString::fromStdString(request.matches[1]));
    if (!id) return refuse(response, 400, QStringLiteral("模版名称不正确"));
    const QByteArray* file = catalogue_.templateFile(*id);
    if (!file) return refuse(response, 404, QStringLiteral("没有这个模版"));
    response.set_content(file->constData(), static_cast<size_t>(file->size()), "application/octet-stream");
  });

  s.Get(R"(/preview/([^/]*)\.jpg)", [this](const httplib::Request& request, httplib::Response& response) {
    const std::optional<int> id = ParseProductId(QString::fromStdString(request.matches[1]));
    if (!id) return refuse(response, 400, QStringLiteral("产品编号不正确"));
    const CatalogueProduct* product = catalogue_.product(*id);
    if (!product || product->picture.isEmpty()) return refuse(response, 404, QStringLiteral("没有这张图片"));
    response.set_content(product->picture.constData(), static_cast<size_t>(product->picture.size()),
                         PictureContentType(product->picture).toStdString().c_str());
  });

  s.Get("/sf_sample.htm", [this](const httplib::Request& request, httplib::Response& response) {
    std::optional<int> size;
    if (request.has_param("size") && !request.get_param_value("size").empty()) {
      size = ParseSizeClass(param(request, "size"));
      if (!size) return refuse(response, 400, QStringLiteral("尺寸应为 0、1 或 2"));
    }
    sendHtml(response, 200, SamplePage(catalogue_.products(), size, publicUrl_));
  });

  s.Get("/dialog_1.htm", [](const httplib::Request&, httplib::Response& response) {
    sendHtml(response, 200, HelpPage());
  });

  s.Get("/New_products.aspx", [this](const httplib::Request&, httplib::Response& response) {
    sendHtml(response, 200, NewProductsPage(catalogue_.products(), publicUrl_));
  });
}

}  // namespace vtl::service
