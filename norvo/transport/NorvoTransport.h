// Starts and stops the log transport and the play-time and retention services together.
#pragma once

namespace norvo {

class NorvoTransport {
 public:
  /// After the SDK's after-first-scene phase, on the main thread: makes both send services
  /// (their flush starts, stored logs are loaded), attaches them as the log outlet, and starts
  /// the play-time and retention services, which then provide the session facts of every log.
  static void Init();
  /// Before or after NorvoApp::Shutdown: detaches the outlet, stops the flushes (a post in
  /// flight is aborted) and forgets the services.
  static void Reset();
};

}  // namespace norvo
