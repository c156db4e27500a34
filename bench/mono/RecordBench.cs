// Mono's BinaryFormatter on the full saved record, in memory: serialising it and reading it
// back, in nanoseconds per operation (the median of 5 rounds of about 0.3 s each). Built as
// GameRecords.exe, so that the library name and the bytes are those of the record's
// fixtures (288 bytes). Usage: mono GameRecords.exe [FILE] (FILE receives the bytes).
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

[Serializable]
public class GameData
{
    public int timesPlayed = 7;
    public bool isRateUs = true;
    public bool isRateUsNever;
    public bool isChildLockOff;
    public int inHouseAdNumber = 12;
    public string inHouseFileId = "abc";
    public string inHouseAdURL = "market://details?id=abc";
    public bool isInHouseAdClicked = true;
}

static class RecordBench
{
    const int Rounds = 5;
    const double RoundSeconds = 0.3;

    static double NanosecondsPerOp(Action op)
    {
        for (int i = 0; i < 2000; i++) op();  // warm up the JIT and the formatter's caches
        var watch = Stopwatch.StartNew();
        long calibration = 0;
        while (watch.Elapsed.TotalSeconds < 0.05) { op(); calibration++; }
        long perRound = Math.Max(1, (long)(calibration * RoundSeconds / watch.Elapsed.TotalSeconds));
        var results = new double[Rounds];
        for (int r = 0; r < Rounds; r++)
        {
            watch.Restart();
            for (long i = 0; i < perRound; i++) op();
            results[r] = watch.Elapsed.TotalMilliseconds * 1e6 / perRound;
        }
        Array.Sort(results);
        return results[Rounds / 2];
    }

    static int Main(string[] args)
    {
        var record = new GameData();
        var formatter = new BinaryFormatter();
        var stream = new MemoryStream();
        formatter.Serialize(stream, record);
        byte[] bytes = stream.ToArray();
        if (args.Length > 0) File.WriteAllBytes(args[0], bytes);

        double serialise = NanosecondsPerOp(() =>
        {
            stream.SetLength(0);
            formatter.Serialize(stream, record);
        });
        var input = new MemoryStream(bytes, false);
        double parse = NanosecondsPerOp(() =>
        {
            input.Position = 0;
            var back = (GameData)formatter.Deserialize(input);
            if (back.timesPlayed != 7) throw new InvalidOperationException("the record did not read back");
        });
        Console.WriteLine("bytes {0}", bytes.Length);
        Console.WriteLine("serialise_ns {0:F0}", serialise);
        Console.WriteLine("parse_ns {0:F0}", parse);
        return 0;
    }
}
