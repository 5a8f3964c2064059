// Starting courier.exe from a game written in C#: .NET, or Unity's scripting runtime.
// Build: csc CourierClient.cs (or mcs). Run it without arguments for its usage.

using System;
using System.ComponentModel;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Security.Cryptography;
using System.Text;

public static class Courier
{
    // The 12-character secret courier.exe checks scores with (COURIER_SCORE_CHECK_SECRET, set when
    // it is built or by courier-configure): dev-secret12 is the development build's. A game ships
    // the one of its release courier.exe.
    public static string Secret = "dev-secret12";

    // courier.exe (courier outside Windows) beside the game's executable. A Unity game sets it at
    // start-up from Path.GetDirectoryName(Application.dataPath), the folder of the player's
    // executable.
    public static string CourierPath = Path.Combine(AppDomain.CurrentDomain.BaseDirectory,
        Environment.OSVersion.Platform == PlatformID.Win32NT ? "courier.exe" : "courier");

    // The MD5 digest of the score text followed by the secret, as 32 lower-case hex digits.
    public static string CheckValue(string scoreText)
    {
        using (MD5 md5 = MD5.Create())
        {
            byte[] digest = md5.ComputeHash(Encoding.ASCII.GetBytes(scoreText + Secret));
            return BitConverter.ToString(digest).Replace("-", "").ToLowerInvariant();
        }
    }

    static Process Start(string arguments)
    {
        var info = new ProcessStartInfo(CourierPath, arguments)
        {
            UseShellExecute = false,
            CreateNoWindow = true,
        };
        try
        {
            return Process.Start(info);
        }
        catch (Win32Exception)
        {
            return null; // courier.exe is missing or could not start
        }
    }

    // Unlocks the achievement NAME without waiting; false if courier could not be started.
    public static bool UnlockAchievement(string name)
    {
        using (Process courier = Start("-achv " + name))
        {
            return courier != null;
        }
    }

    // Submits SCORE and waits until the player has closed courier's notice. Returns courier's
    // exit status, or -1 if it could not be started.
    public static int SubmitScore(int score, string leaderboard)
    {
        // The invariant culture writes a negative score with an ASCII '-', whatever the player's.
        string text = score.ToString(CultureInfo.InvariantCulture);
        string check = CheckValue(text);
        using (Process courier = Start("-score " + text + " " + leaderboard + " " + check))
        {
            if (courier == null)
                return -1;
            courier.WaitForExit();
            return courier.ExitCode;
        }
    }

    // The name of each exit status of courier (docs/calling-courier.md), for the game's log or
    // to choose its own message; -1 is SubmitScore's "could not be started".
    static readonly string[] Endings =
    {
        "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
        "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
        "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
        "store-refused",
    };

    public static string EndingName(int status)
    {
        // 127: the system's loader could not start courier (Linux: a library it needs is missing).
        if (status == -1 || status == 127)
            return "not-started";
        return status >= 0 && status < Endings.Length ? Endings[status] : "unknown";
    }
}

// The example's own command line, for trying the class above and for the tests:
//   CourierClient.exe [COURIER_PATH] achv NAME
//   CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   CourierClient.exe check SCORE_TEXT                         prints the check value
// COURIER_PATH defaults to courier.exe (courier outside Windows) beside the running executable.
// The environment variable COURIER_SCORE_CHECK_SECRET replaces the development secret, so
// that the tests can match a courier built with another one; a game has its secret built in and
// reads no environment.
static class CourierClientExample
{
    static int Main(string[] args)
    {
        int first = 0;
        if (args.Length > 0 && Array.IndexOf(new[] { "achv", "score", "check" }, args[0]) < 0)
        {
            Courier.CourierPath = args[0];
            first = 1;
        }
        Courier.Secret =
            Environment.GetEnvironmentVariable("COURIER_SCORE_CHECK_SECRET") ?? Courier.Secret;
        string verb = args.Length > first ? args[first] : "";
        int count = args.Length - first - 1;
        if (verb == "achv" && count == 1)
            return Courier.UnlockAchievement(args[first + 1]) ? 0 : 1;
        if (verb == "score" && count == 2)
        {
            int score = int.Parse(args[first + 1], CultureInfo.InvariantCulture);
            int status = Courier.SubmitScore(score, args[first + 2]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "check" && count == 1)
        {
            Console.WriteLine(Courier.CheckValue(args[first + 1]));
            return 0;
        }
        Console.Error.WriteLine(
            "usage: CourierClient.exe [COURIER_PATH] achv NAME\n" +
            "       CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD\n" +
            "       CourierClient.exe check SCORE_TEXT");
        return 2;
    }
}
