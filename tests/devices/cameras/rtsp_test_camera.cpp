// Test double of an RTSP network camera, run by the camera tests as a
// program of its own: GStreamer's RTSP server on 127.0.0.1 (any free port)
// serving a test pattern as RTP/JPEG at /camera, with basic
// authentication. It reads the user name and the password as two lines
// from its standard input, writes the port as one line to its standard
// output, and ends when its standard input closes.
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string readLine() {
  char buffer[256] = {};
  if (!std::fgets(buffer, sizeof buffer, stdin)) return {};
  std::string line(buffer);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

gboolean onInput(GIOChannel *, GIOCondition, gpointer loop) {
  char buffer[64];
  if (std::fgets(buffer, sizeof buffer, stdin)) return TRUE;  // anything else is ignored
  g_main_loop_quit(static_cast<GMainLoop *>(loop));
  return FALSE;
}

}  // namespace

int main(int argc, char **argv) {
  gst_init(&argc, &argv);
  const std::string user = readLine();
  const std::string password = readLine();

  GstRTSPServer *server = gst_rtsp_server_new();
  gst_rtsp_server_set_address(server, "127.0.0.1");
  gst_rtsp_server_set_service(server, "0");
  GstRTSPMediaFactory *factory = gst_rtsp_media_factory_new();
  gst_rtsp_media_factory_set_launch(factory, "( videotestsrc is-live=true ! video/x-raw,format=I420,width=320,"
                                             "height=240,framerate=15/1 ! jpegenc ! rtpjpegpay name=pay0 pt=26 )");
  gst_rtsp_media_factory_set_shared(factory, TRUE);
  gst_rtsp_media_factory_add_role(factory, "viewer", GST_RTSP_PERM_MEDIA_FACTORY_ACCESS, G_TYPE_BOOLEAN, TRUE,
                                  GST_RTSP_PERM_MEDIA_FACTORY_CONSTRUCT, G_TYPE_BOOLEAN, TRUE, nullptr);
  GstRTSPAuth *auth = gst_rtsp_auth_new();
  GstRTSPToken *token = gst_rtsp_token_new(GST_RTSP_TOKEN_MEDIA_FACTORY_ROLE, G_TYPE_STRING, "viewer", nullptr);
  gchar *basic = gst_rtsp_auth_make_basic(user.c_str(), password.c_str());
  gst_rtsp_auth_add_basic(auth, basic, token);
  g_free(basic);
  gst_rtsp_token_unref(token);
  gst_rtsp_server_set_auth(server, auth);
  g_object_unref(auth);
  GstRTSPMountPoints *mounts = gst_rtsp_server_get_mount_points(server);
  gst_rtsp_mount_points_add_factory(mounts, "/camera", factory);
  g_object_unref(mounts);
  if (gst_rtsp_server_attach(server, nullptr) == 0) return 1;

  GMainLoop *loop = g_main_loop_new(nullptr, FALSE);
  GIOChannel *input = g_io_channel_unix_new(0);
  g_io_add_watch(input, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, loop);
  std::printf("%d\n", gst_rtsp_server_get_bound_port(server));
  std::fflush(stdout);
  g_main_loop_run(loop);
  g_io_channel_unref(input);
  g_main_loop_unref(loop);
  g_object_unref(server);
  return 0;
}
