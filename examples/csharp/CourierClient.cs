// Starting courier.exe from a game written in C#: .NET, or Unity's scripting runtime.
// Build: csc CourierClient.cs (or mcs). Run it without arguments for its usage.

using System;
using System.Collections.Generic;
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

    // Starts courier with ARGUMENTS and waits for it to end. Returns its exit status, or -1 if it
    // could not be started.
    static int Run(string arguments)
    {
        using (Process courier = Start(arguments))
        {
            if (courier == null)
                return -1;
            courier.WaitForExit();
            return courier.ExitCode;
        }
    }

    // Unlocks the achievement NAME without waiting; false if courier could not be started. Runs
    // that are not waited for may reach the platform in another order than they were started in:
    // when order matters, wait for each run, or send the operations in one batch.
    public static bool UnlockAchievement(string name)
    {
        using (Process courier = Start("-achv " + name))
        {
            return courier != null;
        }
    }

    // Sets the float statistic NAME to VALUE without waiting (as UnlockAchievement: mind the
    // order); false if courier could not be started. "R" in the invariant culture writes the
    // number as courier reads it.
    public static bool SetFloatStat(string name, float value)
    {
        string text = value.ToString("R", CultureInfo.InvariantCulture);
        using (Process courier = Start("-statf " + name + " " + text))
        {
            return courier != null;
        }
    }

    // Submits SCORE and waits until the player has closed courier's notice. Returns courier's
    // exit status, or -1 if it could not be started. SCORE is an int (Int32): every value it
    // holds is one courier takes (so are the values of -stats and -indicate, written from an int
    // in the invariant culture).
    public static int SubmitScore(int score, string leaderboard)
    {
        // The invariant culture writes a negative score with an ASCII '-', whatever the player's.
        string text = score.ToString(CultureInfo.InvariantCulture);
        return Run("-score " + text + " " + leaderboard + " " + CheckValue(text));
    }

    // PATH as the path element of -read and -batch: between double quotes, so that it may hold
    // spaces. Outside Windows the runtime splits the arguments into elements (dropping quotes that
    // are not escaped) and courier joins them with single spaces, so the quotes are escaped there.
    static string PathElement(string path)
    {
        if (Environment.OSVersion.Platform == PlatformID.Win32NT)
            return "\"" + path + "\"";
        return "\"\\\"" + path + "\\\"\"";
    }

    // Asks courier for the player's achievements and statistics NAMES and waits for the answer.
    // Returns courier's exit status, or -1 if it could not be started; on status 0 VALUES maps
    // each name to a bool (an achievement unlocked or not), an int or a float (a statistic's
    // value), or null (a name the platform does not know).
    public static int ReadBack(string[] names, out Dictionary<string, object> values)
    {
        values = new Dictionary<string, object>();
        string answer = Path.GetTempFileName();
        try
        {
            string arguments = "-read " + PathElement(answer);
            foreach (string name in names)
                arguments += " " + name;
            int status = Run(arguments);
            if (status != 0)
                return status;
            foreach (string line in File.ReadAllText(answer).Split('\n'))
            {
                string[] part = line.Split(' ');
                if (part[0] == "achievement")
                    values[part[1]] = part[2] == "unlocked";
                else if (part[0] == "int")
                    values[part[1]] = int.Parse(part[2], CultureInfo.InvariantCulture);
                else if (part[0] == "float")
                    values[part[1]] = ParseFloat(part[2]);
                else if (part[0] == "unknown")
                    values[part[1]] = null;
            }
            return status;
        }
        finally
        {
            File.Delete(answer);
        }
    }

    // A float as courier writes it: as C does, with nan, inf and -inf for those that are no number.
    static float ParseFloat(string text)
    {
        if (text == "nan")
            return float.NaN;
        if (text == "inf" || text == "-inf")
            return text == "inf" ? float.PositiveInfinity : float.NegativeInfinity;
        return float.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
    }

    // Carries out OPERATIONS (lines such as "-achv ACH_WIN_ONE_GAME" or "-stats NumGames 12") in
    // one run of courier, in order, which stores statistics once at the end, and waits for it.
    // Returns courier's exit status, or -1 if it could not be started.
    public static int SendBatch(string[] operations)
    {
        string batch = Path.GetTempFileName();
        try
        {
            File.WriteAllText(batch, string.Join("\n", operations) + "\n");
            return Run("-batch " + PathElement(batch));
        }
        finally
        {
            File.Delete(batch);
        }
    }

    // The name of each exit status of courier (docs/calling-courier.md), for the game's log or
    // to choose its own message; -1 is SubmitScore's "could not be started".
    static readonly string[] Endings =
    {
        "done", "no-interface", "too-few-arguments", "no-platform-library", "not-initialised",
        "check-refused", "no-such-leaderboard", "no-leaderboard-handle", "upload-refused",
        "find-timed-out", "upload-timed-out", "find-failed", "upload-failed", "operation-refused",
        "store-refused", "not-a-finite-number", "stats-not-received", "answer-not-written",
        "batch-unreadable", "batch-line-refused",
        "stored-values-rejected", "store-failed", "store-not-confirmed",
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
//   CourierClient.exe [COURIER_PATH] statf NAME VALUE
//   CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD   prints the status and its ending
//   CourierClient.exe [COURIER_PATH] read [NAME...]            the same, then NAME VALUE lines
//   CourierClient.exe [COURIER_PATH] batch [OPERATION...]      prints the status and its ending
//   CourierClient.exe check SCORE_TEXT                         prints the check value
// SCORE must be text that an int holds (SubmitScore takes an int, so it cannot be given any
// other value): other text prints "refused: " and why, and ends with status 2. read prints each
// value as true or false (an achievement), a number, or unknown; batch takes each operation as
// one argument ("-stats NumGames 12"). COURIER_PATH defaults to courier.exe
// (courier outside Windows) beside the running executable. The environment variable
// COURIER_SCORE_CHECK_SECRET replaces the development secret, so that the tests can match a
// courier built with another one; a game has its secret built in and reads no environment.
static class CourierClientExample
{
    static readonly string[] Verbs = { "achv", "statf", "score", "read", "batch", "check" };

    static int Main(string[] args)
    {
        int first = 0;
        if (args.Length > 0 && Array.IndexOf(Verbs, args[0]) < 0)
        {
            Courier.CourierPath = args[0];
            first = 1;
        }
        Courier.Secret =
            Environment.GetEnvironmentVariable("COURIER_SCORE_CHECK_SECRET") ?? Courier.Secret;
        string verb = args.Length > first ? args[first] : "";
        string[] rest = new string[Math.Max(args.Length - first - 1, 0)];
        Array.Copy(args, args.Length - rest.Length, rest, 0, rest.Length);
        int count = rest.Length;
        if (verb == "achv" && count == 1)
            return Courier.UnlockAchievement(rest[0]) ? 0 : 1;
        if (verb == "statf" && count == 2)
        {
            float value = float.Parse(rest[1], CultureInfo.InvariantCulture);
            return Courier.SetFloatStat(rest[0], value) ? 0 : 1;
        }
        if (verb == "score" && count == 2)
        {
            int score;
            if (!int.TryParse(rest[0], NumberStyles.AllowLeadingSign, CultureInfo.InvariantCulture,
                    out score))
            {
                Console.WriteLine("refused: not a 32-bit integer: " + rest[0]);
                return 2;
            }
            int status = Courier.SubmitScore(score, rest[1]);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "read")
        {
            Dictionary<string, object> values;
            int status = Courier.ReadBack(rest, out values);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            foreach (string name in rest.Length > 0 ? rest : new List<string>(values.Keys).ToArray())
            {
                object value;
                string shown = !values.TryGetValue(name, out value) ? "missing"
                    : value == null ? "unknown"
                    : value is float ? ((float)value).ToString("R", CultureInfo.InvariantCulture)
                    : value.ToString().ToLowerInvariant();
                Console.WriteLine(name + " " + shown);
            }
            return status == 0 ? 0 : 1;
        }
        if (verb == "batch")
        {
            int status = Courier.SendBatch(rest);
            Console.WriteLine(status + " " + Courier.EndingName(status));
            return status == 0 ? 0 : 1;
        }
        if (verb == "check" && count == 1)
        {
            Console.WriteLine(Courier.CheckValue(rest[0]));
            return 0;
        }
        Console.Error.WriteLine(
            "usage: CourierClient.exe [COURIER_PATH] achv NAME\n" +
            "       CourierClient.exe [COURIER_PATH] statf NAME VALUE\n" +
            "       CourierClient.exe [COURIER_PATH] score SCORE LEADERBOARD\n" +
            "       CourierClient.exe [COURIER_PATH] read [NAME...]\n" +
            "       CourierClient.exe [COURIER_PATH] batch [OPERATION...]\n" +
            "       CourierClient.exe check SCORE_TEXT");
        return 2;
    }
}
